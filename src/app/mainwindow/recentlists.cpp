/*
 * Keeps a list of paths in a text file and rewrites it whole at each add. Reading leaves out paths
 * whose file is gone, but their stored lines stay until newer ones push them out. With no folder
 * for unsaved copies, reading gives an empty list and adding does nothing.
 */
#include "app/mainwindow/recentlists.h"

#include "app/mainwindow/unsavedfolder.h"
#include "platform/einouterror.h"
#include "platform/filewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr int kCount = 10;

QString listPath()
{
    const QString unsaved = UnsavedFolder::path();
    if (unsaved.isEmpty())
        return {};
    return QFileInfo(unsaved).path() + QStringLiteral("/recent-lists");
}

QStringList stored()
{
    QFile file(listPath());
    if (listPath().isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QStringList paths;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            paths.append(QString::fromUtf8(line));
    }
    return paths;
}
} // namespace

QStringList RecentLists::read()
{
    QStringList paths;
    for (const QString &p : stored()) {
        if (QFileInfo(p).isFile() && !paths.contains(p))
            paths.append(p);
    }
    return paths.mid(0, kCount);
}

void RecentLists::add(const QString &path)
{
    const QString file = listPath();
    if (file.isEmpty() || !QDir().mkpath(QFileInfo(file).path()))
        return;
    QStringList paths = stored();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Removing before prepending moves a known path to the front: with A, B, C stored, adding C
    // gives C, A, B.
    paths.removeAll(absolute);
    paths.prepend(absolute);
    QByteArray bytes;
    for (const QString &p : paths.mid(0, kCount))
        bytes += p.toUtf8() + '\n';
    try {
        writeFileAtomically(file, [&bytes](QIODevice &out) { writeChecked(out, bytes); });
    } catch (const EInOutError &) {
    }
}
