#pragma once
// Numbers for text keys, given as the keys first appear, with each key's code units kept once in
// one buffer. A key is found by its hash and then compared unit for unit, so two different keys
// never share a number, whatever their hashes.
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <cstdlib>
#include <memory>
#include <vector>

class TextKeyNumbers
{
public:
    using Hash = quint32 (*)(const char *bytes, qsizetype size);
    static quint32 defaultHash(const char *bytes, qsizetype size);
    // Tests pass a poor hash to make keys collide.
    explicit TextKeyNumbers(Hash hash = defaultHash);

    // The key's number; a key not seen before gets size(). The empty key is nobody's: -1.
    int number(QStringView key);
    // The key's number, or -1 when it has none.
    int find(QStringView key) const;
    QString key(int number) const;
    int size() const { return int(m_ends.size()); }

    // For a batch of keys: each encoded once into a buffer of the batch with its hash, its slot
    // asked for ahead of its number, so that the misses of a large table overlap instead of
    // coming one after another (a small table: nothing asked).
    struct Prepared
    {
        qsizetype start = 0, size = 0; // in the batch's buffer
        quint32 hash = 0;
        quint32 form = 0;
    };
    Prepared prepare(QStringView key, std::vector<char> &bytes) const;
    void prefetch(const Prepared &key) const;
    int number(const Prepared &key, const std::vector<char> &bytes);

    // Room for keys of about keyBytes bytes each: a long list's keys go in without the buffer
    // growing step by step (room not used costs no memory).
    void reserve(qsizetype keys, qsizetype keyBytes);
    void clear(); // every buffer freed

private:
    // Most keys (Latin letters, Russian letters) fit a byte a unit: ASCII as itself and
    // U+0400..U+047F as 0x80..0xFF. A key of digits only (an account) keeps two to a byte, the
    // high half first and 0xF after an odd last one; the rest keep two bytes a unit. The form is
    // marked beside the key's end and decided by the key alone, so equal keys are always stored
    // alike.
    // Zero is an empty slot, so that a table is had from calloc: a large one reserved costs
    // memory and time only where it is used.
    struct Slot
    {
        quint32 hash;
        qint32 stored; // the key's number + 1; 0: empty
    };
    struct FreeSlots
    {
        void operator()(Slot *slots) const { std::free(slots); }
    };
    static constexpr quint32 kWide = 0x80000000u;
    static constexpr quint32 kDigits = 0x40000000u;
    static constexpr quint32 kForms = kWide | kDigits;
    // The key's bytes into m_scratch; its form (0, kWide or kDigits).
    quint32 encode(QStringView key) const;
    // The key's bytes appended to out; its form.
    static quint32 encodeInto(QStringView key, std::vector<char> &out);
    int numberOf(const char *bytes, qsizetype size, quint32 form, quint32 hash);
    // The slot holding the key of these bytes, or the empty slot where it would go.
    qsizetype slotOf(quint32 hash, quint32 form, const char *bytes, qsizetype size) const;
    qsizetype startOf(int number) const;
    static qsizetype home(quint32 hash, qsizetype slots);
    // A table that holds keys keys within three quarters of its slots; known: so many are
    // expected (reserve), not one more than there are.
    void makeRoom(qsizetype keys, bool known);

    Hash m_hash;
    std::vector<char> m_bytes; // every key's bytes, in number order
    std::vector<quint32> m_ends; // end of each key's bytes in m_bytes, and its form
    std::unique_ptr<Slot[], FreeSlots> m_slots; // at most 3/4 used
    qsizetype m_slotCount = 0;
    mutable std::vector<char> m_scratch;
};
