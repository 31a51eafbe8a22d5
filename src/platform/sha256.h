#pragma once
// SHA-256 through libcrypto, which uses the processor's SHA instructions where there are any.
// Sha256Thread hashes the parts given to it on a thread of its own, in the order given, so that a
// writer goes on writing while what it has written is hashed.
#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct evp_md_ctx_st;

class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void add(const char *data, qsizetype size);
    // The lowercase hex of everything added; the digest ends with it.
    QString hex();

private:
    evp_md_ctx_st *m_ctx;
};

class Sha256Thread
{
public:
    Sha256Thread();
    ~Sha256Thread();
    Sha256Thread(const Sha256Thread &) = delete;
    Sha256Thread &operator=(const Sha256Thread &) = delete;

    // Shares the bytes, copies none; waits while a few parts are still to be hashed, so that a
    // hash slower than the writer never holds more than those.
    void add(const QByteArray &part);
    // Waits until every part is hashed; empty when libcrypto failed on one.
    QString hex();

private:
    void run();

    Sha256 m_sha;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_parts;
    bool m_ended = false;
    bool m_failed = false;
    std::thread m_thread;
};
