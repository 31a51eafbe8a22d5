/*
 * Checks the conversions between Unicode, windows-1251 and IBM866, for single characters, for
 * whole strings and for text written to a device. A table of characters is run through the
 * conversions in both directions, and separate tests cover characters with no equivalent,
 * surrogate pairs and a device that takes too little. The last two tests go through all 256 byte
 * values, because splitting decoded text and widening a buffer in place depend on how each byte
 * decodes.
 */
#include "platform/codepage.h"
#include "platform/einouterror.h"
#include "platform/failingdevice.h"
#include "platform/qtprinters.h"

#include <cstring>
#include <gtest/gtest.h>

struct CharCase
{
    char16_t unicode;
    unsigned char ansi; // windows-1251
    unsigned char oem; // IBM866
};

// GoogleTest finds this by the argument's type and prints the character's code in a failure, 1040
// for А, instead of the raw bytes of the struct.
void PrintTo(const CharCase &c, std::ostream *os)
{
    *os << int(c.unicode);
}

class CodePageChars : public ::testing::TestWithParam<CharCase>
{
};

TEST_P(CodePageChars, ConvertBothWays)
{
    const CharCase c = GetParam();
    // The results are plain char, which may be signed; without uchar a byte such as 0xC0 would
    // compare as a negative number and never match.
    EXPECT_EQ(uchar(unicodeToAnsi(QChar(c.unicode))), c.ansi);
    EXPECT_EQ(ansiToUnicode(char(c.ansi)), QChar(c.unicode));
    EXPECT_EQ(uchar(AnsiCharToOem(char(c.ansi))), c.oem);
    EXPECT_EQ(uchar(OemCharToAnsi(char(c.oem))), c.ansi);
    EXPECT_EQ(toOem(QString(QChar(c.unicode))), QByteArray(1, char(c.oem)));
    EXPECT_EQ(fromOem(QByteArray(1, char(c.oem))), QString(QChar(c.unicode)));
}

// п and р stand side by side in windows-1251, 0xEF and 0xF0, but IBM866 has a gap between them,
// 0xAF and 0xE0, so both edges of the gap are tried.
INSTANTIATE_TEST_SUITE_P(
    Table, CodePageChars,
    ::testing::Values(CharCase { 0, 0, 0 }, CharCase { u'A', 'A', 'A' },
                      CharCase { u'|', '|', '|' }, CharCase { u'\r', '\r', '\r' },
                      CharCase { u'А', 0xC0, 0x80 }, CharCase { u'п', 0xEF, 0xAF },
                      CharCase { u'р', 0xF0, 0xE0 }, CharCase { u'я', 0xFF, 0xEF },
                      CharCase { u'Ё', 0xA8, 0xF0 }, CharCase { u'ё', 0xB8, 0xF1 },
                      CharCase { u'№', 0xB9, 0xFC }));

TEST(CodePage, CharactersWithoutEquivalentBecomeQuestionMarks)
{
    // "€" exists in windows-1251 but not in IBM866; "ä" in neither; OEM box drawing has no ANSI
    // byte.
    EXPECT_EQ(uchar(unicodeToAnsi(QChar(u'€'))), 0x88);
    EXPECT_EQ(AnsiCharToOem(char(0x88)), '?');
    EXPECT_EQ(unicodeToAnsi(QChar(u'ä')), '?');
    EXPECT_EQ(toOem(QStringLiteral("ä€Я")), QByteArray("??\x9F"));
    EXPECT_EQ(OemCharToAnsi(char(0xB0)), '?');
    EXPECT_EQ(fromOem(QByteArray("\xB0\xC4")), QStringLiteral("??"));
}

TEST(CodePage, ACharacterBeyondTheBmpIsOneQuestionMark)
{
    // In UTF-16 this is six units, two of them pairs, and it must come out as four bytes.
    const QString text = QStringLiteral("Я\U0001F600я\U00010400");
    EXPECT_EQ(toOem(text), QByteArray("\x9F?\xEF?"));
    EXPECT_EQ(toAnsi(text), QByteArray("\xDF?\xFF?"));
    // A surrogate without its pair is a character of its own.
    EXPECT_EQ(toOem(QString(QChar(0xD83D)) + QChar(u'Я') + QChar(0xDE00)), QByteArray("?\x9F?"));
    QByteArray out("x");
    // Units 1 and 2 are exactly the first pair. The x already in the buffer must stay in front, as
    // the function appends.
    appendOem(out, QStringView(text).mid(1, 2));
    EXPECT_EQ(out, QByteArray("x?"));
}

TEST(CodePage, AnsiTextRoundTrips)
{
    const QString text = QStringLiteral("Иванов Пётр; a=b №5");
    EXPECT_EQ(fromAnsi(toAnsi(text)), text);
    EXPECT_EQ(fromOem(toOem(text)), text);
    EXPECT_EQ(toOem(QString()), QByteArray());
}

TEST(WriteOemText, WritesOneBytePerCharacter)
{
    FailingDevice dev(100);
    WriteOemText(dev, QStringLiteral("Ёж|1"));
    EXPECT_EQ(dev.written, QByteArray("\xF0\xA6|1"));
}

TEST(WriteOemText, ShortWriteIsDiskFull)
{
    // The limit of 2 is below the three bytes of the text, so the write falls short and must be
    // reported as an exception.
    FailingDevice dev(2);
    try {
        WriteOemText(dev, QStringLiteral("abc"));
        FAIL() << "no exception";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.errorCode(), reDiskFull);
        EXPECT_EQ(e.text(), QStringLiteral("Disk full"));
    }
}

TEST(CodePage, OnlyBarAndCrDecodeToBarAndCr)
{
    // The list reader splits decoded text; that is splitting bytes only while this holds.
    for (int b = 0; b < 256; ++b) {
        const QString c = fromOem(QByteArray(1, char(b)));
        // Compares two truth values, so it fails both when another byte decodes to the bar and
        // when the bar itself does not.
        EXPECT_EQ(c == QStringLiteral("|"), b == '|') << b;
        EXPECT_EQ(c == QStringLiteral("\r"), b == '\r') << b;
    }
}

TEST(CodePage, WideningInPlaceMatchesTheTable)
{
    // Every byte value in falling order, then the same again: 512 bytes.
    QByteArray all;
    for (int b = 255; b >= 0; --b)
        all += char(b);
    all += all;
    QString buffer(all.size(), Qt::Uninitialized);
    // The bytes fill only the first half of the buffer, 512 of its 1024 bytes. Unit 0 will cover
    // bytes 0 and 1, so byte 1 has to be read before unit 0 is written; an order that overwrites
    // unread bytes shows up in the comparison below.
    std::memcpy(buffer.data(), all.constData(), size_t(all.size()));
    widenOemInPlace(reinterpret_cast<char16_t *>(buffer.data()), all.size());
    EXPECT_EQ(buffer, fromOem(all));
}
