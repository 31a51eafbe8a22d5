#pragma once
// The default list read and split into rows on a thread while the application object starts.
// The first LoadList of the same file takes those rows when the file is still the one that was
// read (same device, inode, size, modification and change times); otherwise, and whenever the
// read failed, LoadList reads the file as ever, so the rows and the errors are the same.
#include <QString>
#include <memory>
#include <sys/stat.h>
#include <thread>

class RowStore;

class ListPreload
{
public:
    explicit ListPreload(const QString &path); // relative to the current folder
    ~ListPreload(); // waits for the thread
    ListPreload(const ListPreload &) = delete;
    ListPreload &operator=(const ListPreload &) = delete;

    void wait(); // until the file has been read
    bool taken() const { return m_taken; }

    // For LoadList: the rows of the open preload when path names its file and the file has not
    // changed since; they are taken once. Null otherwise.
    static std::unique_ptr<RowStore> take(const QString &path);

private:
    QString m_path; // absolute
    struct stat m_stat
    {
    };
    bool m_read = false;
    bool m_taken = false;
    std::unique_ptr<RowStore> m_rows;
    std::thread m_thread;
};
