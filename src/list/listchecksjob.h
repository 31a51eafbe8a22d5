#pragma once
// A long list's marks being made on a worker (listchecksmake.cpp).
#include "list/listchecks.h"

#include <atomic>
#include <thread>
#include <vector>

struct ListChecks::Job
{
    RowStore rows; // the copy the worker reads
    QString bik;
    Made made;
    std::atomic<bool> cancel { false };
    std::thread thread;
    bool finished = false; // the worker has finished (read on the main thread after its signal)
    bool ok = false;
    int serial = 0;
    struct Edit
    {
        JobEdit kind;
        int first, last;
    };
    std::vector<Edit> edits;
    qsizetype editedRows = 0;
    int moves = 0; // edits that put rows in or take them out
};
