#pragma once
// A working directory of its own for each test (made current, as the program expects at
// start-up), a scripted Dialogs, a recording process starter, and the program's windows.
#include "app/programwindows.h"
#include "app/mainwindow/tform1.h"
#include "platform/widgets/processstarter.h"
#include "support/scripteddialogs.h"
#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

class RecordingStarter : public ProcessStarter
{
public:
    struct Start
    {
        QString program;
        QStringList arguments;
        QString workingDirectory;
        QString currentDirectory; // the process's current directory at the start
    };
    QVector<Start> starts;
    bool result = true;
    bool startDetached(const QString &program, const QStringList &arguments,
                       const QString &workingDirectory) override;
};

class AppFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString &relative) const { return dir.path() + "/" + relative; }
    void writeBytes(const QString &relative, const QByteArray &bytes) const;
    QByteArray readBytes(const QString &relative) const;
    // Rows of six cells written as the list file format, in OEM bytes.
    void writeList(const QString &relative, const QVector<QStringList> &rows) const;
    void writeIni(const QByteArray &text) const { writeBytes("vedom.ini", text); }
    // Builds the windows; FormCreate runs in the working directory. Qt's model tester then
    // watches the grid's model for the rest of the test.
    void start();
    void start(Dialogs &withDialogs, ProcessStarter &withStarter);

    TForm1 &form() { return *windows->Form1; }
    PaymentList &list() { return windows->Form1->paymentList(); }
    CurrentSettings &settings() { return windows->Form1->currentSettings(); }
    // A control by its name.
    template<class W> W *child(const char *name)
    {
        return windows->Form1->findChild<W *>(QLatin1String(name));
    }

    QTemporaryDir dir;
    QString previousDir;
    // The state folder (backup records, unsaved copies, recent lists) is the test's own too: a
    // copy left by one test would be offered at the next one's start.
    QTemporaryDir state;
    QByteArray previousState;
    ScriptedDialogs dialogs;
    RecordingStarter starter;
    std::unique_ptr<ProgramWindows> windows;
    std::unique_ptr<QAbstractItemModelTester> gridModelTester;
};

// Three employees with valid amounts, a settings file with the organisation.
class StartedApp : public AppFixture
{
protected:
    void SetUp() override;
};
