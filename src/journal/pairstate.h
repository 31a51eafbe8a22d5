#pragma once
// Whether a recorded pair is still where it was written and as it was written (SHA-256 again).
#include "journal/journalrecord.h"

#include <QString>

struct PairState
{
    enum File { Unchanged, Changed, Missing };
    File list = Missing, checksum = Missing; // checksum Unchanged when none was written
    bool intact() const { return list == Unchanged && checksum == Unchanged; }
};

PairState pairState(const JournalRecord &record);
// One line per file, in the journal window's words.
QString pairStateText(const JournalRecord &record, const PairState &state);
