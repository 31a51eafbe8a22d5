#pragma once
// A vector of plain records that takes one out or puts one in by moving the shorter side: the
// rows above the place move down into room kept at the front, so deleting or restoring a row near
// the top of a million-row list moves a few records, not all of them.
#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

template<class T> class RecordArray
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    std::size_t size() const { return m_v.size() - m_head; }
    T &operator[](std::size_t i) { return m_v[m_head + i]; }
    const T &operator[](std::size_t i) const { return m_v[m_head + i]; }
    auto begin() { return m_v.begin() + std::ptrdiff_t(m_head); }
    auto end() { return m_v.end(); }
    auto begin() const { return m_v.begin() + std::ptrdiff_t(m_head); }
    auto end() const { return m_v.end(); }

    void reserve(std::size_t n) { m_v.reserve(m_head + n); }
    void resize(std::size_t n, const T &value = T()) { m_v.resize(m_head + n, value); }
    void push_back(const T &value) { m_v.push_back(value); }
    void release() // no records, no memory
    {
        std::vector<T>().swap(m_v);
        m_head = 0;
    }

    void erase(std::size_t i)
    {
        if (i < size() / 2) {
            std::move_backward(begin(), begin() + std::ptrdiff_t(i),
                               begin() + std::ptrdiff_t(i) + 1);
            ++m_head;
        } else {
            m_v.erase(begin() + std::ptrdiff_t(i));
        }
    }

    void insert(std::size_t i, const T &value)
    {
        if (m_head > 0 && i < size() / 2) {
            --m_head;
            std::move(begin() + 1, begin() + 1 + std::ptrdiff_t(i), begin());
            (*this)[i] = value;
        } else {
            m_v.insert(begin() + std::ptrdiff_t(i), value);
        }
    }

private:
    std::vector<T> m_v;
    std::size_t m_head = 0; // records at the front of m_v that are room, not rows
};
