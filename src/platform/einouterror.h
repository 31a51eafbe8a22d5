#pragma once
// The runtime's input/output exception: a runtime error code and its text.
#include "platform/apperror.h"

class EInOutError : public AppError
{
public:
    explicit EInOutError(int errorCode);
    EInOutError(int errorCode, QString text);
    int errorCode() const { return m_code; }
    // The errno the error was raised for; 0 when it was not a system call's.
    int systemErrno() const { return m_errno; }

    // "File not found", "Disk full", ... or "I/O error %d".
    static QString textFor(int errorCode);
    // ENOENT -> 2, EACCES -> 5, ENOSPC -> 101 ... anything unknown -> the errno itself.
    static int codeFromErrno(int err);
    // An errno the table does not name reads "I/O error <errno>", even where its number equals
    // one of the runtime's codes (EIO is 5).
    static QString textForErrno(int err);
    [[noreturn]] static void raiseErrno(int err);
    // A pipe, device or socket where a file was expected; the reads and the writes say so alike,
    // each with what it left undone ("он не прочитан", "он не заменён").
    [[noreturn]] static void raiseNotRegular(const QString &path, const QString &undone);

private:
    int m_code;
    int m_errno = 0;
};

enum RuntimeErrorCode {
    reFileNotFound = 2,
    reInvalidFilename = 3,
    reTooManyOpenFiles = 4,
    reAccessDenied = 5,
    reReadBeyondEof = 100,
    reDiskFull = 101,
    reInvalidNumericInput = 106,
};
