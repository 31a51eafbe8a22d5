// The signing command as a program and its arguments: the whole text when it names an executable
// file, otherwise split; the two diskette paths always follow as two arguments.
#include "settings/signcommand.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void makeFile(const QString &path, bool executable)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        p |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    ASSERT_TRUE(f.setPermissions(p));
}

} // namespace

TEST(SigningProcess, WholeTextNamingAnExecutableIsTheProgramElseTheTextSplits)
{
    QTemporaryDir work;
    const QString w = work.path();
    ASSERT_TRUE(QDir(w).mkpath("bank tools/plain dir"));
    makeFile(w + "/bank tools/sign.sh", true);
    makeFile(w + "/bank tools/notes.txt", false);
    makeFile(w + "/my sign", true);
    struct Case
    {
        QString command;
        QString program;
        QStringList arguments;
    };
    const Case cases[] = {
        { "sign.sh", "sign.sh", {} },
        { "  /bin/sign  -v ", "/bin/sign", { "-v" } },
        { "\"/my dir/sign\" \"x y\"", "/my dir/sign", { "x y" } },
        { "     ", "", {} },
        // Unquoted paths with blanks, absolute or relative to the working directory.
        { w + "/bank tools/sign.sh", w + "/bank tools/sign.sh", {} },
        { " " + w + "/bank tools/sign.sh ", w + "/bank tools/sign.sh", {} },
        { "my sign", w + "/my sign", {} },
        // A file that does not run, a folder, or a path followed by arguments: split as typed.
        { w + "/bank tools/notes.txt", w + "/bank", { "tools/notes.txt" } },
        { w + "/bank tools/plain dir", w + "/bank", { "tools/plain", "dir" } },
        { w + "/bank tools/sign.sh -v", w + "/bank", { "tools/sign.sh", "-v" } },
        { "\"" + w + "/bank tools/sign.sh\" -v", w + "/bank tools/sign.sh", { "-v" } },
    };
    for (const Case &c : cases) {
        const ProcessCommand p = signingProcess(c.command, w, "/f/a b.S01", "/f/K");
        EXPECT_EQ(p.program, c.program) << c.command.toStdString();
        EXPECT_EQ(p.arguments, (c.arguments + QStringList { "/f/a b.S01", "/f/K" }))
            << c.command.toStdString();
    }
    EXPECT_FALSE(isSignCommandSet("abcd"));
    EXPECT_TRUE(isSignCommandSet("abcde"));
}
