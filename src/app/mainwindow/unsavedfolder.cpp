/*
 * Works out the state folder from the environment on each call, names new copies in it, and lists
 * or prunes those already there. Listing and pruning share one scan that takes only .dat files,
 * sorted newest first.
 */
#include "app/mainwindow/unsavedfolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr int kKeepDays = 30;
constexpr int kKeepCount = 20;
const QString kSuffix = QStringLiteral(".dat");

QFileInfoList newestFirst()
{
    const QString folder = UnsavedFolder::path();
    // QDir reads an empty path as the current folder, so without this test prune would delete .dat
    // files there.
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryInfoList({ QLatin1Char('*') + kSuffix }, QDir::Files, QDir::Time);
}
} // namespace

QString UnsavedFolder::path()
{
    QString state = QFile::decodeName(qgetenv("XDG_STATE_HOME"));
    // A relative value counts as unset.
    if (state.isEmpty() || !state.startsWith(QLatin1Char('/'))) {
        const QString home = QFile::decodeName(qgetenv("HOME"));
        if (home.isEmpty())
            return {};
        state = home + QStringLiteral("/.local/state");
    }
    return state + QStringLiteral("/vedom/unsaved");
}

QString UnsavedFolder::newCopyPath()
{
    const QString folder = path();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    // The process id keeps two windows started in one millisecond apart.
    return folder + QLatin1Char('/')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"))
        + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid()) + kSuffix;
}

QStringList UnsavedFolder::copies()
{
    QStringList paths;
    for (const QFileInfo &info : newestFirst())
        paths.append(info.absoluteFilePath());
    return paths;
}

void UnsavedFolder::prune()
{
    const QDateTime oldest = QDateTime::currentDateTime().addDays(-kKeepDays);
    const QFileInfoList files = newestFirst();
    for (int i = 0; i < files.size(); ++i) {
        // Either limit is enough: with 25 recent copies, indexes 20 to 24 go, and a 31-day-old one
        // goes even when alone.
        if (i >= kKeepCount || files[i].lastModified() < oldest)
            QFile::remove(files[i].absoluteFilePath());
    }
}
