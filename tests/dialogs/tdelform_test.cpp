// The deletion dialog as a real modal window: its layout and its two results, plus the close box.
#include "app/modal.h"
#include "dialogs/tdelform.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

TEST(DelForm, LayoutAsDesigned)
{
    TDelForm form;
    EXPECT_EQ(form.windowTitle(), "Удалить строку");
    EXPECT_EQ(form.size(), QSize(306, 113));
    EXPECT_EQ(form.MemoCurData->geometry(), QRect(8, 8, 289, 65));
    // The memo only displays the row, so the user cannot edit it here.
    EXPECT_FALSE(form.MemoCurData->isEnabled());
    EXPECT_EQ(form.BitBtnDel->geometry(), QRect(8, 80, 137, 25));
    EXPECT_EQ(form.BitBtnDel->text(), "Удалить");
    EXPECT_EQ(form.BitBtnCancel->geometry(), QRect(160, 80, 137, 25));
    EXPECT_EQ(form.BitBtnCancel->text(), "Отмена");
    EXPECT_FALSE(form.BitBtnDel->isDefault());
    EXPECT_FALSE(form.BitBtnCancel->isDefault());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
}

namespace {
// WCAG 2 contrast ratio, computed here on its own so that the dialog's choice is checked.
double relativeLuminance(const QColor &c)
{
    // Undoes the sRGB curve for a channel from 0 to 1: small values are divided, the rest follow a
    // power, so 0.5 becomes about 0.214.
    auto linear
        = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}
} // namespace

TEST(DelForm, DisabledMemoTextIsReadable)
{
    TDelForm form;
    ASSERT_FALSE(form.MemoCurData->isEnabled());
    const QPalette pal = form.MemoCurData->palette();
    // The Disabled group is named outright because the memo is drawn with those colours.
    const double text = relativeLuminance(pal.color(QPalette::Disabled, QPalette::Text));
    const double ground = relativeLuminance(pal.color(QPalette::Disabled, QPalette::Base));
    // The lighter colour goes on top whichever it is, so the ratio is at least 1: equal colours
    // give 1, black on white gives 1.05 / 0.05 = 21.
    const double ratio = (std::max(text, ground) + 0.05) / (std::min(text, ground) + 0.05);
    // 4.5 is the WCAG AA minimum for text of normal size.
    EXPECT_GE(ratio, 4.5);
    EXPECT_EQ(pal.color(QPalette::Disabled, QPalette::Base),
              pal.color(QPalette::Active, QPalette::Window));
    // Still shown as disabled: not the full text colour.
    EXPECT_NE(pal.color(QPalette::Disabled, QPalette::Text),
              pal.color(QPalette::Active, QPalette::WindowText));
}

TEST(DelForm, MemoShowsOneLinePerCrLfPiece)
{
    TDelForm form;
    // The final CR LF leaves an empty last line, hence the trailing line feed expected below.
    form.setMemoText("1\r\nA B C\r\n123\r\n");
    EXPECT_EQ(form.MemoCurData->toPlainText(), "1\nA B C\n123\n");
}

TEST(DelForm, ResultsOfTheButtonsAndTheCloseBox)
{
    struct Case
    {
        // Runs while the dialog is modal, inside exec(), and has to end by closing it, or exec()
        // would not return.
        std::function<void(TDelForm *)> act;
        int result;
    };
    const Case cases[] = {
        { [](TDelForm *f) { f->BitBtnDel->click(); }, TDelForm::ResultOk },
        { [](TDelForm *f) { f->BitBtnCancel->click(); }, TDelForm::ResultCancel },
        { [](TDelForm *f) { f->close(); }, TDelForm::ResultCancel },
        // No cancel button: Esc leaves the dialog open, wherever the focus is.
        { [](TDelForm *f) {
             // The key goes to the dialog and to both buttons, since a focused button sees it
             // before the dialog does.
             QTest::keyClick(f, Qt::Key_Escape);
             QTest::keyClick(f->BitBtnCancel, Qt::Key_Escape);
             QTest::keyClick(f->BitBtnDel, Qt::Key_Escape);
             EXPECT_TRUE(f->isVisible()) << "Esc does not close the dialog";
             f->BitBtnDel->click();
         },
          TDelForm::ResultOk },
    };
    // One dialog serves all the cases, so each showing must also replace the result of the one
    // before.
    TDelForm form;
    for (const Case &c : cases) {
        // The action is set up before exec(), which blocks until the dialog closes.
        whenModal<TDelForm>(c.act);
        EXPECT_EQ(form.exec(), c.result);
    }
}
