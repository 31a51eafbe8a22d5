// SHA-256 of known texts, whole and in parts, directly and on the hashing thread (with more parts
// than it lets wait, so the writer's side waits for it).
#include "platform/sha256.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    QByteArray text;
    const char *hex;
};

const Case kCases[] = {
    { "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
    { "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
    { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
      "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
    { QByteArray(1000000, 'a'),
      "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0" },
};

TEST(Sha256, KnownTextsWholeAndInPartsOnEitherSide)
{
    for (const Case &c : kCases) {
        for (const qsizetype part : { qsizetype(1), qsizetype(7), qsizetype(64), qsizetype(4096),
                                      qsizetype(1) << 20 }) {
            if (part == 1 && c.text.size() > 1000)
                continue;
            Sha256 direct;
            Sha256Thread threaded;
            for (qsizetype at = 0; at < c.text.size(); at += part) {
                const QByteArray piece = c.text.mid(at, part);
                direct.add(piece.constData(), piece.size());
                threaded.add(piece);
            }
            EXPECT_EQ(direct.hex(), QLatin1String(c.hex)) << c.text.size() << " by " << part;
            EXPECT_EQ(threaded.hex(), QLatin1String(c.hex)) << c.text.size() << " by " << part;
        }
    }
}

TEST(Sha256, AThreadLeftUnaskedEndsWithItsOwner)
{
    auto sha = std::make_unique<Sha256Thread>();
    sha->add(QByteArray(100000, 'x'));
    sha.reset(); // joins; a thread left running would abort the test
    SUCCEED();
}

} // namespace
