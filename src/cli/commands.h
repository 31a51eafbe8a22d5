#pragma once
// The commands the program runs without a window. Each returns its exit status; a failure that
// stops it throws (AppError), which the entry turns into one line on standard error and status 2.
#include "cli/commandline.h"
#include "settings/currentsettings.h"
#include "settings/workdir.h"

struct CommandContext
{
    CommandLine line;
    WorkDir workDir;
    CurrentSettings settings; // read from WorkDir's vedom.ini, as the window reads them
};

int runCheck(CommandContext &context);
int runExport(CommandContext &context);
int runPdf(CommandContext &context);
int runCompare(CommandContext &context);
int runJournal(CommandContext &context);
