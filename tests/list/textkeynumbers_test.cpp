// Numbers for the marks' keys: equal keys one number, different keys different numbers even when
// every hash collides, numbers kept as the table grows.
#include "list/textkeynumbers.h"
#include "platform/qtprinters.h"

#include <gtest/gtest.h>

namespace {

// With one hash for all keys, only a comparison of the keys themselves can tell them apart.
quint32 sameHash(const char *, qsizetype)
{
    return 7;
}

// An empty key has no first byte to read, hence the check of size. The cast to unsigned char keeps
// bytes from 0x80 up at 128 to 255 where char is signed.
quint32 firstByteHash(const char *bytes, qsizetype size)
{
    return size ? quint32(static_cast<unsigned char>(bytes[0])) : 0;
}

struct Hasher
{
    const char *name;
    TextKeyNumbers::Hash hash;
};

const Hasher kHashers[] = {
    { "default hash", TextKeyNumbers::defaultHash },
    { "every key collides", sameHash },
    { "keys with one first byte collide", firstByteHash },
};

// numbers[i] is what keys[i] must get, so both lists need the same length. Numbers count up from 0
// in the order keys first appear; a repeated key takes its earlier number, and -1 stands for the
// empty key, which uses up no number.
struct NumberCase
{
    const char *what;
    std::vector<QString> keys;
    std::vector<int> numbers;
};

const NumberCase kNumberCases[] = {
    { "equal keys one number",
      { "40817810000000000001", "40817810000000000002", "40817810000000000001" },
      { 0, 1, 0 } },
    { "the empty key is nobody's", { "", "a", "" }, { -1, 0, -1 } },
    { "prefixes", { "abc", "ab", "abcd", "a", "ab" }, { 0, 1, 2, 3, 1 } },
    // U+6261 is stored as the bytes of "ab", one byte a unit.
    { "a two-byte unit against two one-byte units",
      { "ab", QString(QChar(0x6261)), "ab" },
      { 0, 1, 0 } },
    { "a Russian letter against the Latin-1 unit with its byte",
      { QString(QChar(0x430)), QString(QChar(0xB0)), QString(QChar(0x430)) },
      { 0, 1, 0 } },
    { "case is kept", { "Иванов", "иванов", "ИВАНОВ", "иванов" }, { 0, 1, 2, 1 } },
    { "a zero unit inside",
      { QString::fromUtf16(u"a\0b", 3), "ab", "a", QString::fromUtf16(u"a\0b", 3) },
      { 0, 1, 2, 0 } },
    // Digits go two to a byte: "12" is the byte 0x12, "1" the byte 0x1F.
    { "accounts of twenty digits and of nineteen",
      { "40817810000000000001", "4081781000000000000", "40817810000000000001",
        "4081781000000000000" },
      { 0, 1, 0, 1 } },
    { "digits against the one-byte unit of their pair",
      { "12", QString(QChar(0x12)), "1", QString(QChar(0x1F)), "12", "1" },
      { 0, 1, 2, 3, 0, 2 } },
    { "odd and even counts of digits", { "0", "00", "05", "5", "50", "0" }, { 0, 1, 2, 3, 4, 0 } },
    { "digits and then a letter", { "123", "123a", "1234", "123" }, { 0, 1, 2, 0 } },
    { "units no byte holds",
      { "Straße", "Олексій", QString::fromUtf16(u"\U0001F600"), "Straße", QString(QChar(0xFFFF)) },
      { 0, 1, 2, 0, 3 } },
};

TEST(TextKeyNumbers, NumbersKeysExactlyWhateverTheirHashes)
{
    for (const Hasher &h : kHashers)
        for (const NumberCase &c : kNumberCases) {
            SCOPED_TRACE(std::string(h.name) + ": " + c.what);
            // A new table for each case, so that numbering starts from 0 again.
            TextKeyNumbers numbers(h.hash);
            for (std::size_t i = 0; i < c.keys.size(); ++i)
                EXPECT_EQ(numbers.number(c.keys[i]), c.numbers[i]) << "key " << i;
            // The second pass begins once all keys are in, so it also shows that later keys did
            // not disturb the numbers of earlier ones.
            for (std::size_t i = 0; i < c.keys.size(); ++i) {
                EXPECT_EQ(numbers.find(c.keys[i]), c.numbers[i]) << "key " << i;
                // The empty key's -1 is no valid number to ask a key for.
                if (c.numbers[i] >= 0)
                    EXPECT_EQ(numbers.key(c.numbers[i]), c.keys[i]) << "key " << i;
            }
            EXPECT_EQ(numbers.find(u"not among them"), -1);
        }
}

// Every key whose number divides by three gets a character beyond one byte: 0 and 3 are wide, 1
// and 2 plain digits. All 2000 keys differ, so key i must get number i.
TEST(TextKeyNumbers, GrowingKeepsEveryNumber)
{
    // Narrow and wide keys mixed; the table grows many times, once by reserve on the way.
    const auto keyOf
        = [](int i) { return i % 3 ? QString::number(i) : QString::number(i) + QChar(0x3042); };
    for (const Hasher &h : kHashers) {
        SCOPED_TRACE(h.name);
        TextKeyNumbers numbers(h.hash);
        constexpr int kKeys = 2000;
        for (int i = 0; i < kKeys; ++i) {
            // The reserve comes when 1000 keys are already numbered, so it has to carry them over
            // as well as make room.
            if (i == kKeys / 2)
                numbers.reserve(kKeys * 4, 8);
            ASSERT_EQ(numbers.number(keyOf(i)), i);
        }
        EXPECT_EQ(numbers.size(), kKeys);
        for (int i = 0; i < kKeys; ++i) {
            // Asking again for a known key must return its old number and not hand out a new one.
            ASSERT_EQ(numbers.number(keyOf(i)), i);
            ASSERT_EQ(numbers.key(i), keyOf(i));
        }
        // Clearing forgets the keys and restarts the count: the key that was number 5 is not
        // found, then becomes number 0.
        numbers.clear();
        EXPECT_EQ(numbers.find(keyOf(5)), -1);
        EXPECT_EQ(numbers.number(keyOf(5)), 0);
    }
}

} // namespace
