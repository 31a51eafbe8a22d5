/*
 * Follows both names to their targets, then compares them first as cleaned text in any case, which
 * also works for files not created yet, and then by device and inode.
 */
#include "platform/samefile.h"

#include "platform/filewriter.h"
#include "platform/nativepath.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

bool namesSameFile(const QString &a, const QString &b)
{
    const QByteArray ta = resolvedTarget(a), tb = resolvedTarget(b);
    const QString ca = QDir::cleanPath(pathFromNative(ta));
    const QString cb = QDir::cleanPath(pathFromNative(tb));
    if (ca.compare(cb, Qt::CaseInsensitive) == 0)
        return true;
    struct stat sa
    {
    }, sb {};
    // If either stat fails, the answer is false.
    return ::stat(ta.constData(), &sa) == 0 && ::stat(tb.constData(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
