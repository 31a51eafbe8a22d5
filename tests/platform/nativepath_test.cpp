// Names that are not UTF-8: listed, read, written and found again by the bytes they have.
#include "platform/filereader.h"
#include "platform/filewriter.h"
#include "platform/nativepath.h"

#include <QDir>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Each differs from the others where Qt still reads it: names Qt shows alike cannot be told apart.
const QByteArray kNames[] = {
    "plain.s01",
    "\xd0\xb2\xd0\xb5\xd0\xb4.s01", // UTF-8 Cyrillic
    "\xa2\xa5\xa4.s02", // the same in IBM866 bytes: not UTF-8
    "caf\xe9.s03", // Latin-1
    "\xc0\xaf.s04", // an overlong "/"
    "\xed\xa0\x80.s05", // an encoded surrogate
    "\xf4\x90\x80\x80.s06", // past U+10FFFF
    "cut\xe2\x82",
};

TEST(NativePath, EveryByteStringComesBackAsItWas)
{
    for (const QByteArray &name : kNames)
        EXPECT_EQ(nativePath(pathFromNative(name)), name) << name.toHex().constData();
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(nativePath(pathFromNative(all)), all);
    EXPECT_EQ(pathFromNative("\xd0\xb2"), QStringLiteral("в"));
}

TEST(NativePath, FilesWithSuchNamesAreReadWrittenAndFoundFromWhatQtShows)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    for (const QByteArray &name : kNames) {
        SCOPED_TRACE(name.toHex().constData());
        const QByteArray native = folder + '/' + name;
        const int fd = ::open(native.constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "old", 3), 3);
        ::close(fd);
        const QString path = pathFromNative(native);
        EXPECT_EQ(readWholeFile(path), "old");
        writeFileAtomically(path, [](QIODevice &d) { writeChecked(d, "new"); });
        EXPECT_EQ(readWholeFile(path), "new");
        // What a file dialog hands back: Qt's own reading of the name.
        const QString shown = dir.path() + '/' + QString::fromUtf8(name);
        EXPECT_EQ(recoverNativePath(shown), path);
    }
    for (const QByteArray &name : kNames) // QTemporaryDir cannot remove them
        EXPECT_EQ(::unlink((folder + '/' + name).constData()), 0) << name.toHex().constData();
}

} // namespace
