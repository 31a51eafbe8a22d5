// errno -> runtime error code -> the runtime's text, as the error box shows it.
#include "platform/einouterror.h"

#include <cerrno>

EInOutError::EInOutError(int errorCode)
    : AppError(textFor(errorCode))
    , m_code(errorCode)
{
}

EInOutError::EInOutError(int errorCode, QString text)
    : AppError(std::move(text))
    , m_code(errorCode)
{
}

QString EInOutError::textFor(int errorCode)
{
    switch (errorCode) {
    case reFileNotFound:
        return QStringLiteral("File not found");
    case reInvalidFilename:
        return QStringLiteral("Invalid filename");
    case reTooManyOpenFiles:
        return QStringLiteral("Too many open files");
    case reAccessDenied:
        return QStringLiteral("File access denied");
    case reReadBeyondEof:
        return QStringLiteral("Read beyond end of file");
    case reDiskFull:
        return QStringLiteral("Disk full");
    case reInvalidNumericInput:
        return QStringLiteral("Invalid numeric input");
    default:
        // A code without a text of its own still shows its number.
        return QStringLiteral("I/O error %1").arg(errorCode);
    }
}

namespace {

// The runtime code for the errno values the table names; 0 for the others.
int mappedCode(int err)
{
    // Several errno values share one code, so the original errno cannot be told from the code
    // alone; raiseErrno keeps it separately.
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return reFileNotFound;
    case ENAMETOOLONG:
    case EINVAL:
        return reInvalidFilename;
    case EMFILE:
    case ENFILE:
        return reTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return reAccessDenied;
    case ENOSPC:
    case EDQUOT:
        return reDiskFull;
    default:
        return 0;
    }
}

} // namespace

int EInOutError::codeFromErrno(int err)
{
    const int code = mappedCode(err);
    // An errno outside the table serves as the code itself.
    return code != 0 ? code : err;
}

QString EInOutError::textForErrno(int err)
{
    const int code = mappedCode(err);
    // Works from the errno and not from codeFromErrno's result: an unmapped errno that happened to
    // equal a runtime code would otherwise be given that code's text.
    return code != 0 ? textFor(code) : QStringLiteral("I/O error %1").arg(err);
}

void EInOutError::raiseErrno(int err)
{
    EInOutError e(codeFromErrno(err), textForErrno(err));
    // The constructors take no errno, so it is set on a named object before the throw. Control
    // does not return to the caller.
    e.m_errno = err;
    throw e;
}

void EInOutError::raiseNotRegular(const QString &path, const QString &undone)
{
    // No system call failed here, so the code is chosen directly. Both values go into one arg
    // call, so a "%2" inside the path is left as it is; undone completes the sentence after the
    // semicolon.
    throw EInOutError(
        reAccessDenied,
        QStringLiteral("%1 — не обычный файл (канал, устройство или сокет); %2").arg(path, undone));
}
