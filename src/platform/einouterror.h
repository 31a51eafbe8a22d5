#pragma once
// The runtime's input/output exception: a runtime error code and its text.
#include "platform/apperror.h"

class EInOutError : public AppError
{
public:
    explicit EInOutError(int errorCode);
    int ErrorCode() const { return m_code; }

    // "File not found", "Disk full", ... or "I/O error %d".
    static QString textFor(int errorCode);
    // ENOENT -> 2, EACCES -> 5, ENOSPC -> 101 ... anything unknown -> the errno itself.
    static int codeFromErrno(int err);
    [[noreturn]] static void raiseErrno(int err);

private:
    int m_code;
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
