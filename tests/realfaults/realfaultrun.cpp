// One command of the program against a real, failing medium, as the user would run it: the main
// window is built in the working directory, the command runs in its handler guard, and what the
// user would be shown is printed ("ERROR: " error box, "BOX: " message box, "MESSAGE: " plain
// message). The report engine's own saves run directly and print their error the same way.
// Usage: realfault_run WORKDIR save PATH | flop | default | settings
//        realfault_run WORKDIR list|checksum|template|prepared|pdf|printfile DIR
// Exit 0 when nothing failed, 3 when an error box was shown.
#include "../faults/savekinds.h"
#include "app/programwindows.h"
#include "app/mainwindow/tform1.h"
#include "engine/model/engineerror.h"
#include "platform/apperror.h"
#include "platform/widgets/handlerguard.h"
#include "platform/widgets/processstarter.h"
#include "support/scripteddialogs.h"
#include <QApplication>
#include <QDir>
#include <cstdio>

namespace {

class NoProcesses : public ProcessStarter
{
public:
    bool startDetached(const QString &, const QStringList &, const QString &) override
    {
        return true;
    }
};

void print(const char *kind, const QString &text)
{
    std::printf("%s: %s\n", kind, text.toUtf8().constData());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: realfault_run WORKDIR COMMAND [ARG]\n");
        return 2;
    }
    const QString command = QString::fromLocal8Bit(argv[2]);
    const QString arg = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();

    // The writers on their own, with the larger content of the fault suite.
    static const QStringList direct { QStringLiteral("list"),     QStringLiteral("checksum"),
                                      QStringLiteral("template"), QStringLiteral("prepared"),
                                      QStringLiteral("pdf"),      QStringLiteral("printfile") };
    if (direct.contains(command)) {
        try {
            faults::save(command, arg, 2);
            return 0;
        } catch (const fr::EngineError &e) {
            print("ERROR", e.text());
            return 3;
        } catch (const AppError &e) {
            print("ERROR", withPeriod(e.text()));
            return 3;
        }
    }

    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "no working directory %s\n", argv[1]);
        return 2;
    }
    ScriptedDialogs dialogs;
    NoProcesses starter;
    ProgramWindows windows(dialogs, starter);
    TForm1 &form = *windows.Form1;
    // What start-up said (a read-only default list is refused there) is not this command's.
    dialogs.clear();

    // A list and settings that differ from what any earlier run saved.
    form.paymentList().replaceDataRows(
        { { "7", "Новиков", "Олег", "Юрьевич", "40817810000000000099", "99.90" },
          { "7", "Орлова", "Нина", "Петровна", "40817810000000000098", "1200" } });
    form.currentSettings().setText(CurrentSettings::OrgName, QStringLiteral("ООО Новое имя"));

    if (command == QLatin1String("save")) {
        dialogs.answerSave(arg);
        form.guarded([&] { form.BitBtnSaveClick(); });
    } else if (command == QLatin1String("flop")) {
        form.guarded([&] { form.BitBtnFlopClick(); });
    } else if (command == QLatin1String("default")) {
        dialogs.answerBox(IDNO);
        form.guarded([&] { form.BitBtnMakeDefaultClick(); });
    } else if (command == QLatin1String("settings")) {
        form.guarded([&] { form.FormClose(); });
    } else {
        std::fprintf(stderr, "unknown command\n");
        return 2;
    }
    for (const QString &e : dialogs.errors)
        print("ERROR", e);
    for (const ScriptedDialogs::Box &b : dialogs.boxes)
        if ((b.flags & MB_ICONMASK) == MB_ICONERROR)
            print("BOX", b.text);
    for (const QString &m : dialogs.messages)
        print("MESSAGE", m);
    return dialogs.errors.isEmpty() ? 0 : 3;
}
