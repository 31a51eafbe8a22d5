// One preload at a time, opened and taken on the main thread; the reading thread only fills
// its own members and is joined before anyone looks at them.
#include "list/listpreload.h"

#include "list/rowstore.h"
#include "platform/filereader.h"
#include "platform/nativepath.h"

#include <QDir>

namespace {

ListPreload *s_open = nullptr;

bool statOf(const QString &path, struct stat &st)
{
    return ::stat(nativePath(path).constData(), &st) == 0;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
        && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
        && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

} // namespace

ListPreload::ListPreload(const QString &path)
    : m_path(QDir::current().absoluteFilePath(path))
    , m_rows(std::make_unique<RowStore>())
{
    m_thread = std::thread([this] {
        // Whatever goes wrong here is met again, and reported, by the ordinary read.
        try {
            if (!statOf(m_path, m_stat))
                return;
            m_rows->loadFields(readWholeFileReadWrite(m_path));
            m_read = true;
        } catch (...) {
            m_read = false;
        }
    });
    s_open = this;
}

ListPreload::~ListPreload()
{
    if (s_open == this)
        s_open = nullptr;
    wait();
}

void ListPreload::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

std::unique_ptr<RowStore> ListPreload::take(const QString &path)
{
    ListPreload *p = s_open;
    if (!p || QDir::current().absoluteFilePath(path) != p->m_path)
        return nullptr;
    s_open = nullptr;
    p->wait();
    struct stat now
    {
    };
    if (!p->m_read || !statOf(p->m_path, now) || !sameFile(now, p->m_stat)) {
        p->m_rows.reset(); // never two lists in memory
        return nullptr;
    }
    p->m_taken = true;
    return std::move(p->m_rows);
}
