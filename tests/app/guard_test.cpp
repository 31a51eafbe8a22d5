// The error box's text rule, the application title, and the guard that turns any exception into
// the error box.
#include "platform/einouterror.h"
#include "platform/widgets/apptitle.h"
#include "platform/widgets/handlerguard.h"
#include "platform/widgets/tsavedialog.h"
#include "support/scripteddialogs.h"
#include <gtest/gtest.h>
#include <stdexcept>

TEST(PeriodRule, AddsAPeriodOnlyAfterCharactersThatSortAfterIt)
{
    const std::pair<QString, QString> cases[] = {
        { "File not found", "File not found." },
        { "Done.", "Done." },
        { "", "" },
        { "Bad!!!", "Bad!!!" },
        { "path /", "path /." },
        { "ends in blank ", "ends in blank " },
        { "Ошибка", "Ошибка." },
        { "x-", "x-" },
        { "(5)", "(5)" },
    };
    for (const auto &[text, shown] : cases)
        EXPECT_EQ(withPeriod(text), shown) << text.toStdString();
}

TEST(ApplicationTitle, ExecutableNameWithoutExtensionLowerAfterTheFirstLetter)
{
    const std::pair<QString, QString> cases[] = {
        { "/usr/bin/vedom", "vedom" },      { "/x/VEDOM.EXE", "Vedom" },
        { "/x/Vedom.tar.gz", "Vedom.tar" }, { "/x/PROG", "Prog" },
        { "/x/.hidden", ".hidden" },
    };
    for (const auto &[path, title] : cases)
        EXPECT_EQ(titleFromExecutable(path), title) << path.toStdString();
}

TEST(HandlerGuard, ExceptionBecomesTheErrorBoxAndTheHandlerEnds)
{
    ScriptedDialogs dialogs;
    bool after = false;
    EXPECT_FALSE(runGuarded(dialogs, [&] {
        throw EInOutError(reDiskFull);
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_TRUE(runGuarded(dialogs, [] {}));
    EXPECT_FALSE(runGuarded(dialogs, [] { throw std::runtime_error("Engine failed"); }));
    EXPECT_EQ(dialogs.errors, (QStringList { "Disk full.", "Engine failed." }));
}

TEST(FileDialogDefaultExtension, ClassicLookTakesTheProposedNamesExtension)
{
    ScriptedDialogs dialogs;
    TSaveDialog dialog(dialogs);
    dialog.FileName = "00120051.s05";
    dialog.Options = ofOldStyleDialog;
    EXPECT_EQ(dialog.effectiveDefaultExt(), "s05");
    dialog.DefaultExt = "dat";
    EXPECT_EQ(dialog.effectiveDefaultExt(), "dat");
    dialog.DefaultExt.clear();
    dialog.Options = ofHideReadOnly;
    EXPECT_EQ(dialog.effectiveDefaultExt(), "");
    dialog.Options = ofOldStyleDialog;
    dialog.FileName = "noext";
    EXPECT_EQ(dialog.effectiveDefaultExt(), "");
}

TEST(FileDialogFilter, EntriesBecomeQtNameFilters)
{
    ScriptedDialogs dialogs;
    TSaveDialog dialog(dialogs);
    dialog.Filter = "Файлы данных|*.s??|Все файлы|*.*";
    EXPECT_EQ(dialog.qtNameFilters(), (QStringList { "Файлы данных (*.s??)", "Все файлы (*)" }));
}
