#pragma once
// A vector of plain records that takes one out or puts one in by moving the shorter side: the
// rows above the place move down into room kept at the front, so deleting or restoring a row near
// the top of a million-row list moves a few records, not all of them. Its memory is raw: a load
// that writes every record itself (on threads) gets its pages untouched, not zero-filled first.
#include "platform/onthreads.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

template<class T> class RecordArray
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    RecordArray() = default;
    RecordArray(const RecordArray &) = delete;
    RecordArray &operator=(const RecordArray &) = delete;
    ~RecordArray() { std::free(m_data); }

    std::size_t size() const { return m_end - m_head; }
    T &operator[](std::size_t i) { return m_data[m_head + i]; }
    const T &operator[](std::size_t i) const { return m_data[m_head + i]; }
    T *begin() { return m_data + m_head; }
    T *end() { return m_data + m_end; }
    const T *begin() const { return m_data + m_head; }
    const T *end() const { return m_data + m_end; }

    void reserve(std::size_t n)
    {
        if (m_head + n > m_capacity)
            reallocate(m_head + n);
    }
    void resize(std::size_t n, const T &value = T())
    {
        const std::size_t old = size();
        resizeForOverwrite(n);
        std::fill(begin() + std::min(old, n), end(), value);
    }
    // Records past the old size hold whatever the memory held: the caller writes each of them.
    void resizeForOverwrite(std::size_t n)
    {
        // Grown by half at least, so that rows added one by one move the records rarely.
        if (m_head + n > m_capacity)
            reallocate(std::max(m_head + n, m_capacity + m_capacity / 2));
        m_end = m_head + n;
    }
    void push_back(const T &value)
    {
        if (m_end == m_capacity)
            reallocate(std::max<std::size_t>(16, m_capacity * 2));
        m_data[m_end++] = value;
    }
    void release() // no records, no memory
    {
        std::free(m_data);
        m_data = nullptr;
        m_head = m_end = m_capacity = 0;
    }

    void assign(const RecordArray &other)
    {
        m_head = 0;
        m_end = 0;
        if (other.size() > m_capacity)
            reallocate(other.size());
        // A long list's records are copied in parts on threads, which also share the faulting
        // in of the new pages: the copy is made while the event loop waits for it.
        const std::size_t bytes = other.size() * sizeof(T);
        constexpr std::size_t kPart = std::size_t(8) << 20;
        const std::size_t parts = (bytes + kPart - 1) / kPart;
        char *to = reinterpret_cast<char *>(m_data);
        const char *from = reinterpret_cast<const char *>(other.begin());
        onThreads(parts, parts < 4 ? 1 : threadsAtMost(8), [&](std::size_t part) {
            const std::size_t at = part * kPart;
            std::memcpy(to + at, from + at, std::min(kPart, bytes - at));
        });
        m_end = other.size();
    }

    void swap(RecordArray &other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_head, other.m_head);
        std::swap(m_end, other.m_end);
        std::swap(m_capacity, other.m_capacity);
    }

    void erase(std::size_t i)
    {
        if (i < size() / 2) {
            std::memmove(begin() + 1, begin(), i * sizeof(T));
            ++m_head;
        } else {
            std::memmove(begin() + i, begin() + i + 1, (size() - i - 1) * sizeof(T));
            --m_end;
        }
    }

    void insert(std::size_t i, const T &value)
    {
        if (m_head > 0 && i < size() / 2) {
            --m_head;
            std::memmove(begin(), begin() + 1, i * sizeof(T));
        } else {
            if (m_end == m_capacity)
                reallocate(std::max<std::size_t>(16, m_capacity * 2));
            std::memmove(begin() + i + 1, begin() + i, (size() - i) * sizeof(T));
            ++m_end;
        }
        (*this)[i] = value;
    }

private:
    void reallocate(std::size_t capacity)
    {
        void *to = std::realloc(m_data, capacity * sizeof(T));
        if (!to)
            throw std::bad_alloc();
        m_data = static_cast<T *>(to);
        m_capacity = capacity;
    }

    T *m_data = nullptr;
    std::size_t m_head = 0; // records at the front that are room, not rows
    std::size_t m_end = 0;
    std::size_t m_capacity = 0;
};
