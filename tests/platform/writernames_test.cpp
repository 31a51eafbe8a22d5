// Names that are no file's: refused at once, with the error of what they name, before anything is
// made or changed in a folder.
#include "platform/einouterror.h"
#include "platform/filewriter.h"
#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

TEST(WriterNames, NamesOfNoFileAreRefusedAtOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    const struct
    {
        QString path;
        int err;
    } cases[] = {
        { QString(), ENOENT },
        { dir.path() + "/.", EISDIR },
        { dir.path() + "/..", EISDIR },
        { dir.path() + "/sub/", EISDIR },
        { dir.path() + "/sub/.", EISDIR },
        { dir.path() + "/sub/..", EISDIR },
    };
    for (const auto &c : cases) {
        int err = 0;
        try {
            AtomicFileWriter writer(c.path);
            writer.write("abc");
            writer.commit();
        } catch (const EInOutError &e) {
            err = e.systemErrno();
        }
        EXPECT_EQ(err, c.err) << c.path.toStdString();
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { "sub" });
        EXPECT_TRUE(QDir(dir.filePath("sub"))
                        .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}
