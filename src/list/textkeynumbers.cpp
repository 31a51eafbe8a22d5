/*
 * Encodes each key into bytes in one of three forms, hashes them and finds them in an
 * open-addressing table whose slots lead back to the stored bytes. A lookup by text encodes into
 * m_scratch, while a batch encodes through prepare into its own buffer and may prefetch before
 * asking for numbers. Both ways of numbering meet in numberOf, which makes room, searches, and
 * only then appends a new key. The const find writes m_scratch too, so calls on one object must
 * not overlap.
 */
#include "list/textkeynumbers.h"

#include <QHashFunctions>
#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// Also the start of growth: doubling a table of no slots would stay at zero.
constexpr qsizetype kMinSlots = 16;

// The byte of a unit that has one, or -1.
int narrowByte(char16_t u)
{
    if (u < 0x80)
        return u;
    // Cyrillic units slide down to the upper half of the byte: U+0410 gives 0x90.
    if (u >= 0x400 && u < 0x480)
        return u - 0x400 + 0x80;
    return -1;
}

char16_t unitOfByte(unsigned char b)
{
    return b < 0x80 ? char16_t(b) : char16_t(b - 0x80 + 0x400);
}

} // namespace

quint32 TextKeyNumbers::defaultHash(const char *bytes, qsizetype size)
{
    // The seed is fixed, so equal bytes hash alike in every instance.
    return quint32(qHashBits(bytes, size_t(size), 0));
}

TextKeyNumbers::TextKeyNumbers(Hash hash)
    : m_hash(hash)
{
}

quint32 TextKeyNumbers::encode(QStringView key) const
{
    m_scratch.clear();
    return encodeInto(key, m_scratch);
}

quint32 TextKeyNumbers::encodeInto(QStringView key, std::vector<char> &out)
{
    const std::size_t at = out.size();
    const qsizetype units = key.size();
    // True for an empty key as well, which then yields no bytes; the callers turn such keys away.
    const bool digits = std::all_of(key.begin(), key.end(),
                                    [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (digits) {
        // Rounded up for an odd count: "123" takes two bytes, 0x12 and 0x3F.
        out.resize(at + std::size_t(units + 1) / 2);
        for (qsizetype i = 0; i < units; i += 2) {
            const int high = key[i].unicode() - u'0';
            const int low = i + 1 < units ? key[i + 1].unicode() - u'0' : 0xF;
            out[at + std::size_t(i / 2)] = char(high << 4 | low);
        }
        return kDigits;
    }
    out.resize(at + std::size_t(units));
    for (qsizetype i = 0; i < units; ++i) {
        const int b = narrowByte(key[i].unicode());
        if (b < 0) {
            // One unit without a byte makes the whole key wide: the narrow bytes written so far
            // are overwritten from the key's start.
            out.resize(at + std::size_t(units) * 2);
            std::memcpy(out.data() + at, key.utf16(), std::size_t(units) * 2);
            return kWide;
        }
        out[at + std::size_t(i)] = char(b);
    }
    return 0;
}

qsizetype TextKeyNumbers::startOf(int number) const
{
    // A key begins where the one before it ends, once the form bits are masked off that end.
    return number == 0 ? 0 : qsizetype(m_ends[std::size_t(number) - 1] & ~kForms);
}

qsizetype TextKeyNumbers::slotOf(quint32 hash, quint32 form, const char *bytes,
                                 qsizetype size) const
{
    // Linear probing with wrap-around. It ends because makeRoom leaves at least a quarter of the
    // slots empty; the table must exist already.
    for (qsizetype i = home(hash, m_slotCount);; i = i + 1 < m_slotCount ? i + 1 : 0) {
        const Slot &s = m_slots[std::size_t(i)];
        if (s.stored == 0)
            return i;
        // Different hashes settle it without touching the ends or the key bytes.
        if (s.hash != hash)
            continue;
        const quint32 end = m_ends[std::size_t(s.stored - 1)];
        const qsizetype start = startOf(s.stored - 1);
        // The form must match too, since equal bytes can mean different keys: the digits "12" and
        // the single character U+0012 are both stored as 0x12.
        if ((end & kForms) == form && qsizetype(end & ~kForms) - start == size
            && std::memcmp(m_bytes.data() + start, bytes, std::size_t(size)) == 0)
            return i;
    }
}

int TextKeyNumbers::find(QStringView key) const
{
    // Before the first key there is no table for slotOf to read.
    if (key.isEmpty() || m_slotCount == 0)
        return -1;
    const quint32 form = encode(key);
    const char *bytes = m_scratch.data();
    const qsizetype size = qsizetype(m_scratch.size());
    // An empty slot holds 0, so a missing key comes out as -1.
    return m_slots[std::size_t(slotOf(m_hash(bytes, size), form, bytes, size))].stored - 1;
}

TextKeyNumbers::Prepared TextKeyNumbers::prepare(QStringView key, std::vector<char> &bytes) const
{
    Prepared p;
    // An offset, not a pointer: later keys of the batch may move the buffer.
    p.start = qsizetype(bytes.size());
    p.form = encodeInto(key, bytes);
    p.size = qsizetype(bytes.size()) - p.start;
    p.hash = m_hash(bytes.data() + p.start, p.size);
    return p;
}

void TextKeyNumbers::prefetch(const Prepared &key) const
{
    // A table that fits a core's cache is left to it.
    constexpr qsizetype kCachedSlots = qsizetype(1) << 17;
    // From 131,072 slots of 8 bytes, 1 MiB, upwards. If the table grows before the key is
    // numbered, only the hint is wasted.
    if (m_slotCount >= kCachedSlots)
        __builtin_prefetch(&m_slots[std::size_t(home(key.hash, m_slotCount))]);
}

int TextKeyNumbers::number(QStringView key)
{
    if (key.isEmpty())
        return -1;
    const quint32 form = encode(key);
    const qsizetype size = qsizetype(m_scratch.size());
    return numberOf(m_scratch.data(), size, form, m_hash(m_scratch.data(), size));
}

int TextKeyNumbers::number(const Prepared &key, const std::vector<char> &bytes)
{
    if (key.size == 0)
        return -1;
    return numberOf(bytes.data() + key.start, key.size, key.form, key.hash);
}

int TextKeyNumbers::numberOf(const char *bytes, qsizetype size, quint32 form, quint32 hash)
{
    // Must come before slotOf: growing replaces the slots and would leave the reference below
    // dangling. It counts one key more even if this one turns out to be known.
    makeRoom(qsizetype(m_ends.size()) + 1, false);
    Slot &s = m_slots[std::size_t(slotOf(hash, form, bytes, size))];
    if (s.stored)
        return s.stored - 1;
    // The ends are 30 bits: a list would need tens of millions of rows to reach that.
    if (m_bytes.size() + std::size_t(size) > ~kForms)
        throw std::length_error("TextKeyNumbers: the keys take more than 1 GiB");
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    m_ends.push_back(quint32(m_bytes.size()) | form);
    // The end is already pushed, so the size is the new number plus one: the first key stores 1
    // and gets number 0.
    s = { hash, int(m_ends.size()) };
    return s.stored - 1;
}

QString TextKeyNumbers::key(int number) const
{
    if (number < 0 || number >= size())
        return {};
    const quint32 end = m_ends[std::size_t(number)];
    const qsizetype start = startOf(number);
    const qsizetype bytes = qsizetype(end & ~kForms) - start;
    const char *p = m_bytes.data() + start;
    if (end & kDigits) {
        QString text;
        text.reserve(bytes * 2);
        for (qsizetype i = 0; i < bytes; ++i) {
            const auto pair = static_cast<unsigned char>(p[i]);
            text += QChar(char16_t(u'0' + (pair >> 4)));
            // A low half of 0xF can only be the filler, as digits stop at 9.
            if ((pair & 0xF) != 0xF)
                text += QChar(char16_t(u'0' + (pair & 0xF)));
        }
        return text;
    }
    if (end & kWide) {
        QString text(bytes / 2, Qt::Uninitialized);
        // Copied bytewise because a wide key may start at an odd offset, after a key of odd
        // length.
        std::memcpy(text.data(), p, std::size_t(bytes));
        return text;
    }
    QString text(bytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes; ++i)
        text[i] = QChar(unitOfByte(static_cast<unsigned char>(p[i])));
    return text;
}

// The result stays below slots, and the hash's high bits decide it: 0x80000000 in 16 slots gives
// 8.
qsizetype TextKeyNumbers::home(quint32 hash, qsizetype slots)
{
    // The hash scaled to the table: any number of slots, not only a power of two.
    return qsizetype((quint64(hash) * quint64(slots)) >> 32);
}

void TextKeyNumbers::makeRoom(qsizetype keys, bool known)
{
    // Three quarters full is still allowed: 12 keys fit 16 slots (48 <= 48), while the 13th makes
    // it 32.
    if (keys * 4 <= m_slotCount * 3)
        return;
    // Keys counted beforehand get one and a half slots each: a table of a power of two would
    // hold a third more memory and touch all of it. Keys that come beyond double it.
    qsizetype size = std::max(kMinSlots, known ? keys + keys / 2 : m_slotCount * 2);
    while (keys * 4 > size * 3)
        size *= 2;
    // The hashes are kept in the slots, so moving to a larger table reads no key.
    std::unique_ptr<Slot[], FreeSlots> slots(
        static_cast<Slot *>(std::calloc(std::size_t(size), sizeof(Slot))));
    // The old table is still in place here, so a failed allocation loses no key.
    if (!slots)
        throw std::bad_alloc();
    for (qsizetype k = 0; k < m_slotCount; ++k) {
        const Slot &s = m_slots[std::size_t(k)];
        if (s.stored == 0)
            continue;
        // The keys are known to differ, so the first empty slot will do without comparing.
        qsizetype i = home(s.hash, size);
        while (slots[std::size_t(i)].stored)
            i = i + 1 < size ? i + 1 : 0;
        slots[std::size_t(i)] = s;
    }
    m_slots = std::move(slots);
    m_slotCount = size;
}

void TextKeyNumbers::reserve(qsizetype keys, qsizetype keyBytes)
{
    // keyBytes counts encoded bytes: a key of 20 digits needs 10.
    m_bytes.reserve(std::size_t(keys * keyBytes));
    m_ends.reserve(std::size_t(keys));
    makeRoom(keys, true);
}

void TextKeyNumbers::clear()
{
    m_bytes = {};
    m_ends = {};
    m_slots.reset();
    // Must drop together with the table: find and makeRoom rely on it to tell whether there are
    // slots to read.
    m_slotCount = 0;
    m_scratch = {};
}
