// The Print button reaches the template dialog and the report engine through the window's
// Report, with failures in the error box.
#include "app/appfixture.h"
#include "app/modal.h"
#include "dialogs/tprintform.h"
#include <QDir>
#include <QListWidget>
#include <QPushButton>

TEST_F(StartedApp, PrintListsTheTemplatesAndCancelEndsQuietly)
{
    QDir(dir.path()).mkdir("templates");
    writeBytes("templates/register.frf", "");
    QStringList listed;
    whenModal<TPrintForm>([&](TPrintForm *f) {
        for (int i = 0; i < f->ListBoxTemplates->count(); ++i)
            listed << f->ListBoxTemplates->item(i)->text();
        f->ButtonExit->click();
    });
    child<QPushButton>("BitBtnPrint")->click();
    EXPECT_EQ(listed, QStringList { "register" });
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(StartedApp, PrintWithoutTemplatesReportsTheListIndex)
{
    whenModal<TPrintForm>([](TPrintForm *f) { f->ButtonPrint->click(); });
    child<QPushButton>("BitBtnPrint")->click();
    // ")" sorts before ".", so the error box adds no period.
    EXPECT_EQ(dialogs.errors, QStringList { "List index out of bounds (-1)" });
}

TEST_F(StartedApp, ReportIsBoundToTheListThroughUserDataset)
{
    EXPECT_EQ(form().UserDataset.Name(), "UserDataset");
    ASSERT_TRUE(bool(form().Report.OnGetValue));
    QVariant value;
    form().Report.OnGetValue("TOTAL_NUM", value);
    EXPECT_EQ(value.toString(), "3");
}
