// The context is made once per digest; libcrypto's configuration file is not read (nothing in it
// changes SHA-256, and the digest needs no file outside the program's own).
#include "platform/sha256.h"

#include <new>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {

// Computes a SHA-256 digest through libcrypto, in the caller's thread or on a worker fed by a
// queue holding at most this many parts. add() queues a part under m_mutex, run() hashes parts in
// order outside the lock, and hex() ends the queue, joins and finalises. m_changed signals both
// new parts and freed room.
constexpr std::size_t kPartsWaiting = 4;

} // namespace

Sha256::Sha256()
{
    static const bool initialised = OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr) == 1;
    m_ctx = initialised ? EVP_MD_CTX_new() : nullptr;
    if (!m_ctx || EVP_DigestInit_ex(m_ctx, EVP_sha256(), nullptr) != 1) {
        // The destructor does not run when a constructor throws; freeing null does nothing.
        EVP_MD_CTX_free(m_ctx);
        throw std::bad_alloc();
    }
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(m_ctx);
}

void Sha256::add(const char *data, qsizetype size)
{
    if (size > 0 && EVP_DigestUpdate(m_ctx, data, std::size_t(size)) != 1)
        throw std::bad_alloc();
}

// Finalising closes the context, so this is called once, after the last add().
QString Sha256::hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(m_ctx, digest, &size) != 1)
        throw std::bad_alloc();
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(digest), int(size)).toHex());
}

Sha256Thread::Sha256Thread()
    : m_thread([this] { run(); })
{
}

Sha256Thread::~Sha256Thread()
{
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_changed.notify_all();
    // After hex() the thread is already joined, and a second join would throw.
    if (m_thread.joinable())
        m_thread.join();
}

void Sha256Thread::add(const QByteArray &part)
{
    if (part.isEmpty())
        return;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_parts.size() < kPartsWaiting; });
        m_parts.push_back(part);
    }
    m_changed.notify_all();
}

QString Sha256Thread::hex()
{
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_changed.notify_all();
    // Once joined, the worker's m_failed and m_sha can be read without the lock.
    m_thread.join();
    return m_failed ? QString() : m_sha.hex();
}

void Sha256Thread::run()
{
    for (;;) {
        QByteArray part;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_ended || !m_parts.empty(); });
            // Empty here means ended; parts still queued at the end are hashed first.
            if (m_parts.empty())
                return;
            part = std::move(m_parts.front());
            m_parts.pop_front();
        }
        m_changed.notify_all();
        try {
            m_sha.add(part.constData(), part.size());
        } catch (const std::bad_alloc &) {
            // The loop keeps taking parts, so an add() waiting for room still wakes.
            m_failed = true; // no digest rather than a wrong one
        }
    }
}
