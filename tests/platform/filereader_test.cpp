// The readers meet what is not a file: a pipe, a socket, a device, a file that grows while it is
// read. Each refusal runs in a child with a deadline, since the fault is a read that never ends.
#include "platform/einouterror.h"
#include "platform/filereader.h"
#include "platform/inchild.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>

namespace {

using Reader = std::function<void(const QString &)>;

struct ReaderCase
{
    const char *name;
    Reader read;
};

const ReaderCase kReaders[] = {
    { "read only", [](const QString &p) { readWholeFile(p); } },
    { "read and write", [](const QString &p) { readWholeFileReadWrite(p); } },
    { "OEM text", [](const QString &p) { readWholeOemFileReadWrite(p); } },
};

// "refused <code> <text>", "read" or "failed" from the child, or "hung or died".
QByteArray outcomeOf(const Reader &read, const QString &path)
{
    const ChildOutcome o = runInChild([&] {
        try {
            read(path);
            return QByteArray("read");
        } catch (const EInOutError &e) {
            return "refused " + QByteArray::number(e.errorCode()) + ' ' + e.text().toUtf8();
        } catch (...) {
            return QByteArray("failed");
        }
    });
    return o.finished ? o.text : QByteArray("hung or died");
}

struct NodeCase
{
    const char *name;
    std::function<void(const QByteArray &)> make;
};

void makeSocket(const QByteArray &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ::close(fd); // the node stays
}

// Appends to the file once, as soon as someone reads from it; counts the appends.
class GrowOnFirstRead
{
public:
    explicit GrowOnFirstRead(const QString &path)
        : m_path(QFile::encodeName(path))
        , m_watch(::inotify_init1(IN_CLOEXEC))
        , m_append(::open(m_path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC))
    {
        if (m_watch < 0 || ::inotify_add_watch(m_watch, m_path.constData(), IN_ACCESS) < 0)
            ADD_FAILURE() << "no watch on " << m_path.constData();
        m_thread = std::thread([this] { run(); });
    }
    ~GrowOnFirstRead()
    {
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_watch);
        ::close(m_append);
    }
    int appends()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_appends;
    }

private:
    void run()
    {
        alignas(inotify_event) char events[4096];
        pollfd wait = { m_watch, POLLIN, 0 };
        while (::poll(&wait, 1, 10000) == 1) {
            const ssize_t n = ::read(m_watch, events, sizeof events);
            bool accessed = false;
            for (ssize_t at = 0; at < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(events + at);
                accessed |= (e->mask & IN_ACCESS) != 0;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
            if (!accessed)
                continue;
            if (::write(m_append, m_more.constData(), size_t(m_more.size())) == m_more.size())
                ++m_appends;
            return;
        }
    }

    QByteArray m_path;
    int m_watch;
    int m_append; // opened beforehand: the append has to come while the reader still reads
    const QByteArray m_more = QByteArray(64 << 10, 'B');
    int m_appends = 0;
    std::thread m_thread;
};

} // namespace

TEST(FileReader, WhatIsNotAFileIsRefusedWithTheWritersWordsAndNeverWaitedFor)
{
    QTemporaryDir dir;
    const NodeCase nodes[] = {
        { "fifo", [](const QByteArray &p) { ASSERT_EQ(::mkfifo(p.constData(), 0644), 0); } },
        { "link_to_fifo",
          [](const QByteArray &p) {
              ASSERT_EQ(::mkfifo((p + ".real").constData(), 0644), 0);
              ASSERT_EQ(::symlink((p + ".real").constData(), p.constData()), 0);
          } },
        { "socket", makeSocket },
        // Endless: it would fill the memory if it were read to its end.
        { "link_to_zero",
          [](const QByteArray &p) { ASSERT_EQ(::symlink("/dev/zero", p.constData()), 0); } },
    };
    for (const NodeCase &node : nodes) {
        const QString path = dir.filePath(QString::fromLatin1(node.name));
        node.make(QFile::encodeName(path));
        const QByteArray refused = "refused " + QByteArray::number(reAccessDenied) + ' '
            + (path + " — не обычный файл (канал, устройство или сокет); он не прочитан").toUtf8();
        for (const ReaderCase &reader : kReaders) {
            SCOPED_TRACE(std::string(node.name) + ", " + reader.name);
            EXPECT_EQ(outcomeOf(reader.read, path).toStdString(), refused.toStdString());
        }
    }
}

TEST(FileReader, AFileIsReadOnlyToTheSizeItHadWhenOpened)
{
    // The file grows after the reader learnt its size, before it is done; large enough to be
    // read in parts on threads.
    QTemporaryDir dir;
    const QString path = dir.filePath("growing.dat");
    const QByteArray first(48 << 20, 'A');
    const std::function<QByteArray(const QString &)> readers[]
        = { readWholeFile, readWholeFileReadWrite };
    int appends = 0;
    for (const auto &read : readers) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(first), first.size());
        f.close();
        GrowOnFirstRead grow(path);
        const QByteArray got = read(path);
        EXPECT_EQ(got.size(), first.size());
        EXPECT_TRUE(got == first);
        appends += grow.appends();
    }
    EXPECT_EQ(appends, 2);
}
