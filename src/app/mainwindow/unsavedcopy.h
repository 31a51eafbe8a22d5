#pragma once
// Keeps a copy of the list on screen while it holds edits that are in no file: at most half a
// second after a change the rows are shared into a store of their own (records copied, bytes
// shared) and a worker thread writes that to the copy's file through the atomic writer, so
// typing goes on meanwhile. The history tells the edits: a clean history is a list that is its
// file's.
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <thread>

class PaymentList;
class QUndoStack;

class UnsavedCopy : public QObject
{
    Q_OBJECT
public:
    UnsavedCopy(PaymentList &list, QUndoStack &history, QObject *parent = nullptr);
    ~UnsavedCopy() override; // flushes

    // Waits for a write under way and writes what changed since: on every way out.
    void flush();
    // Before another list takes this one's place: its copy is finished and kept, and the next
    // edits go to a copy of their own.
    void endCopy();
    // The list is in a file now: its copy goes.
    void dropCopy();
    // A kept copy restored onto the screen: further edits go to that file.
    void adopt(const QString &path);
    QString copyPath() const { return m_path; }
    // Writes that failed, for tests.
    int failures() const { return m_failures; }

private:
    void changed();
    void startWrite();
    void join();
    void writeNow();

    PaymentList &m_list;
    QUndoStack &m_history;
    QTimer m_timer;
    bool m_pending = false;
    QString m_path;
    std::thread m_worker;
    std::atomic<int> m_failures { 0 };
};
