#pragma once
// One pair of files the program wrote, as the journal keeps it: what, where, and the SHA-256 of
// each file exactly as it was written.
#include <QDate>
#include <QDateTime>
#include <QString>

struct JournalRecord
{
    enum Kind { Export, Save };
    qint64 id = 0;
    QDateTime time;
    Kind kind = Export;
    QString folder; // with no separator at its end
    QString listName, checksumName; // the checksum name is empty when no control-sum file went
    qint64 rows = 0;
    QString total; // as written in the control-sum file
    QString batch;
    QDate listDate;
    QString listSha256, checksumSha256; // lowercase hex
    bool signStarted = false;
    QString signCommand;
    bool replaced = false; // files of the same names were there before
    QString replacedListSha256, replacedChecksumSha256; // empty where that file was not there

    QString listPath() const { return folder + QLatin1Char('/') + listName; }
    QString checksumPath() const { return folder + QLatin1Char('/') + checksumName; }
};
