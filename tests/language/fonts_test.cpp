// One font for everything the program shows outside report pages: the main window's.
#include "app/modal.h"
#include "app/mainwindow/tform1.h"
#include "engine/designer/designerwindow.h"
#include "engine/report.h"
#include "language/language.h"
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// The font a reader sees: the family the font matched on this machine, and its size.
std::string seen(const QFont &font)
{
    const QFontInfo info(font);
    return info.family().toStdString() + " " + std::to_string(info.pointSize());
}

} // namespace

TEST(Fonts, BoxesTooltipsDialogsAndWindowsUseTheWindowFont)
{
    const std::string windowFont = seen(startedForm().font());
    EXPECT_EQ(windowFont, "Liberation Sans 8");

    std::string boxText, boxButton;
    whenModal<QMessageBox>([&](QMessageBox *box) {
        boxText = seen(box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->font());
        boxButton = seen(box->buttons().first()->font());
        box->buttons().last()->click(); // "Отмена": the list stays unsaved
    });
    startedForm().findChild<QPushButton *>(QStringLiteral("BitBtnMakeDefault"))->click();
    EXPECT_EQ(boxText, windowFont);
    EXPECT_EQ(boxButton, windowFont);

    EXPECT_EQ(seen(QToolTip::font()), windowFont);

    std::string fileDialog;
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        fileDialog = seen(dialog->findChild<QLabel *>()->font());
        dialog->reject();
    });
    startedForm().findChild<QPushButton *>(QStringLiteral("BitBtnOpen"))->click();
    EXPECT_EQ(fileDialog, windowFont);

    TfrReport report;
    fr::DesignerWindow designer(report);
    EXPECT_EQ(seen(designer.font()), windowFont);
}
