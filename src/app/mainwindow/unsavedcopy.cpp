/*
 * Keeps a file copy of the list while its undo history is not clean. A history change marks the
 * copy pending and starts a timer, which hands the rows to a worker thread; flushing at quit,
 * session end or destruction waits for that thread and writes what is pending at once. The owner
 * can end a copy and leave its file, drop it with its file, or adopt an existing file for the next
 * writes.
 */
#include "app/mainwindow/unsavedcopy.h"

#include "app/mainwindow/unsavedfolder.h"
#include "list/listfile.h"
#include "list/paymentlist.h"
#include "platform/einouterror.h"
#include "platform/filewriter.h"

#include <QFile>
#include <QGuiApplication>
#include <QUndoStack>
#include <memory>

namespace {
// With the write's own time, the copy is at most a second behind the screen.
constexpr int kDelayMs = 500;

void writeCopy(const QString &path, const RowStore &rows)
{
    writeFileAtomically(path, [&rows](QIODevice &out) { SaveRows(rows, out); });
}
} // namespace

UnsavedCopy::UnsavedCopy(PaymentList &list, QUndoStack &history, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_history(history)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { startWrite(); });
    connect(&history, &QUndoStack::indexChanged, this, [this] { changed(); });
    connect(&history, &QUndoStack::cleanChanged, this, [this] { changed(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { flush(); });
    if (auto *gui = qobject_cast<QGuiApplication *>(qApp))
        connect(gui, &QGuiApplication::commitDataRequest, this, [this] { flush(); });
}

UnsavedCopy::~UnsavedCopy()
{
    flush();
}

void UnsavedCopy::changed()
{
    m_pending = !m_history.isClean();
    // A running timer is not restarted, so steady typing cannot put the write off: edits at 0 and
    // 400 ms are both written at 500.
    if (!m_pending)
        m_timer.stop();
    else if (!m_timer.isActive())
        m_timer.start();
}

void UnsavedCopy::startWrite()
{
    if (!m_pending)
        return;
    if (m_worker.joinable()) {
        // The previous copy is still being written: this one follows it.
        m_timer.start();
        return;
    }
    if (m_path.isEmpty())
        m_path = UnsavedFolder::newCopyPath();
    if (m_path.isEmpty())
        return;
    // Cleared before the rows are taken, so an edit made during the write marks the copy pending
    // again.
    m_pending = false;
    auto rows = std::make_shared<RowStore>();
    m_list.shareRows(*rows);
    // The thread frees the shared rows; the thread object is joined by the next write or flush.
    m_worker = std::thread([this, rows = std::move(rows), path = m_path]() mutable {
        try {
            writeCopy(path, *rows);
        } catch (const EInOutError &) {
            ++m_failures;
        }
        rows.reset();
        QMetaObject::invokeMethod(
            this, [this] { join(); }, Qt::QueuedConnection);
    });
}

// A std::thread that is still joinable when assigned to or destroyed ends the program, so each
// start and the destructor rely on this.
void UnsavedCopy::join()
{
    if (m_worker.joinable())
        m_worker.join();
}

// Waits for the worker first, so that two writes never meet on one file.
void UnsavedCopy::writeNow()
{
    join();
    m_timer.stop();
    if (!m_pending)
        return;
    m_pending = false;
    if (m_path.isEmpty())
        m_path = UnsavedFolder::newCopyPath();
    if (m_path.isEmpty())
        return;
    RowStore rows;
    m_list.shareRows(rows);
    try {
        writeCopy(m_path, rows);
    } catch (const EInOutError &) {
        ++m_failures;
    }
}

void UnsavedCopy::flush()
{
    writeNow();
}

void UnsavedCopy::endCopy()
{
    writeNow();
    m_path.clear();
}

void UnsavedCopy::dropCopy()
{
    // Otherwise a worker still writing could put the file back after its removal.
    join();
    m_timer.stop();
    m_pending = false;
    if (!m_path.isEmpty())
        QFile::remove(m_path);
    m_path.clear();
}

// Must follow replaceList, whose endCopy clears the path.
void UnsavedCopy::adopt(const QString &path)
{
    m_path = path;
}
