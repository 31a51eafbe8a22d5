// Bad input through the main window: huge cells, lists and settings lines, control characters and
// unpaired surrogates typed or pasted. Nothing may crash or hang (ctest's timeout is the hang
// guard), nothing typed may be lost silently, and the files written must stay well-formed.
#include "app/appfixture.h"
#include "app/grid/datastringgrid.h"
#include "app/grid/gridcommands.h"
#include "app/typing.h"
#include "list/listfile.h"
#include "platform/codepage.h"
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

const QString kRow = QStringLiteral("1|Иванов|Иван|Иванович|40817810000000000001|1500.00");

// A list file of count copies of one record.
QByteArray listOf(int count, const QString &record = kRow)
{
    const QByteArray one = toOem(record);
    QByteArray bytes;
    bytes.reserve((one.size() + 2) * count);
    for (int i = 0; i < count; ++i) {
        if (i)
            bytes += "\r\n";
        bytes += one;
    }
    return bytes;
}

// Bytes the list file of the list must have: one byte per character of every trimmed cell, five
// bars a row and CR LF between rows.
qsizetype expectedListSize(const PaymentList &list)
{
    qsizetype size = 0;
    for (int r = 1; r < list.RowCount(); ++r) {
        for (int c = 0; c < PaymentList::ColCount; ++c) {
            const QString cell = trimControl(list.CellText(c, r));
            size += cell.size();
            // A pair of surrogates is one character, one byte.
            for (qsizetype i = 0; i + 1 < cell.size(); ++i)
                if (cell[i].isHighSurrogate() && cell[i + 1].isLowSurrogate())
                    --size, ++i;
        }
        size += 5 + (r > 1 ? 2 : 0);
    }
    return size;
}

} // namespace

class BadInput : public AppFixture
{
protected:
    void startShown()
    {
        start();
        form().show();
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }
    ::DataStringGrid *grid() { return child<::DataStringGrid>("DataStringGrid"); }
    QLineEdit *cellEditor(int col, int row)
    {
        grid()->setFocus();
        grid()->setSelection({ col, row, col, row });
        QApplication::processEvents();
        return qobject_cast<QLineEdit *>(grid()->indexWidget(grid()->currentIndex()));
    }
    void saveListAs(const QString &relative)
    {
        dialogs.answerSave(path(relative));
        child<QPushButton>("BitBtnSave")->click();
    }
    void showTotals() { child<QTabWidget>("PageControlTab")->setCurrentIndex(1); }
};

TEST_F(BadInput, MegabyteCellSurvivesItsEditorAndTyping)
{
    const QString big(1 << 20, QChar(u'Я'));
    writeBytes("vedom.dat", listOf(1, QStringLiteral("1|%1|Иван|Иванович|408|10").arg(big)));
    startShown();
    ASSERT_EQ(list().CellText(1, 1), big);
    QLineEdit *editor = cellEditor(1, 1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(list().CellText(1, 1), big) << "opening the editor cut the cell";
    editor->end(false);
    typeText(editor, QStringLiteral("!"));
    EXPECT_EQ(list().CellText(1, 1), big + u'!') << "typing cut the cell";
    saveListAs(QStringLiteral("big.s01"));
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(readBytes(QStringLiteral("big.s01")),
              listOf(1, QStringLiteral("1|%1!|Иван|Иванович|408|10").arg(big)));
}

TEST_F(BadInput, MegabytePastedIntoACellIsKeptWhole)
{
    writeBytes("vedom.dat", listOf(1));
    startShown();
    const QString big(1 << 20, QChar(u'x'));
    QGuiApplication::clipboard()->setText(big);
    QLineEdit *editor = cellEditor(3, 1);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->paste();
    EXPECT_EQ(list().CellText(3, 1).size(), big.size());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(BadInput, HundredThousandRowsLoadCheckEditAndSave)
{
    constexpr int rows = 100000;
    writeBytes("vedom.dat", listOf(rows));
    startShown();
    ASSERT_EQ(list().RowCount(), rows + 1);
    showTotals();
    EXPECT_EQ(child<QLineEdit>("EditCRCRecNum")->text(), QString::number(rows));
    EXPECT_EQ(child<QLineEdit>("EditCRCSumm")->text(), QStringLiteral("150000000.00"));
    child<QTabWidget>("PageControlTab")->setCurrentIndex(0);
    grid()->scrollToBottom();
    QLineEdit *editor = cellEditor(5, rows);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    typeText(editor, QStringLiteral("7"));
    EXPECT_EQ(list().CellText(5, rows), QStringLiteral("7"));
    child<QPushButton>("BitBtnAddStr")->click();
    EXPECT_EQ(list().RowCount(), rows + 2);
    saveListAs(QStringLiteral("many.s01"));
    EXPECT_TRUE(dialogs.errors.isEmpty());
    const QByteArray saved = readBytes(QStringLiteral("many.s01"));
    EXPECT_EQ(saved.size(), expectedListSize(list()));
    EXPECT_TRUE(saved.startsWith(listOf(rows - 1) + "\r\n1|"));
    EXPECT_TRUE(saved.endsWith("|7\r\n|||||"));
}

// What may be typed or pasted: C0 controls, DEL, C1 controls, unpaired surrogates of both
// halves, a pair, line and paragraph separators, a bar and a CR inside the text.
const QString kNasty = QStringLiteral("a\x01\x1b\x7f") + QChar(0x85) + QChar(0xD800) + u'b'
    + QChar(0xDC00) + QStringLiteral("😀\u2028\u2029|c\rd\te");

TEST_F(BadInput, ControlCharactersAndLoneSurrogatesTypedAndPastedIntoCells)
{
    writeBytes("vedom.dat", listOf(2));
    startShown();
    QGuiApplication::clipboard()->setText(kNasty);
    // Typed into the first three cells (the editor lets printable characters through), pasted
    // into the last three (everything arrives).
    for (int col = 0; col < PaymentList::ColCount; ++col) {
        QLineEdit *editor = cellEditor(col, 1);
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        if (col < 3)
            typeText(editor, kNasty);
        else
            editor->paste();
        EXPECT_EQ(list().CellText(col, 1), editor->text()) << "column " << col;
        if (col >= 3)
            EXPECT_EQ(list().CellText(col, 1), kNasty) << "column " << col;
    }
    // The check reports the amount as a fault and quotes it; nothing breaks on the way.
    showTotals();
    EXPECT_TRUE(child<QPlainTextEdit>("MemoError")
                    ->toPlainText()
                    .contains(QStringLiteral("\"a") + QChar(1)));
    child<QTabWidget>("PageControlTab")->setCurrentIndex(0);
    // The bar would end the field in the file: nothing is saved until it is replaced.
    saveListAs(QStringLiteral("nasty.s01"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("nasty.s01"))));
    child<QTabWidget>("PageControlTab")->setCurrentIndex(0);
    grid()->setFocus();
    grid()->setSelection({ 0, 1, PaymentList::ColCount - 1, 1 });
    form().gridCommands().replaceAction->trigger();
    for (int col = 3; col < PaymentList::ColCount; ++col)
        EXPECT_EQ(list().CellText(col, 1), QString(kNasty).replace(u'|', u'/'));
    saveListAs(QStringLiteral("nasty.s01"));
    EXPECT_TRUE(dialogs.errors.isEmpty());
    // One byte per character: a character without an OEM byte became one "?", never two bytes
    // or none; the next row is untouched.
    const QByteArray saved = readBytes(QStringLiteral("nasty.s01"));
    EXPECT_EQ(saved.size(), expectedListSize(list()));
    EXPECT_TRUE(saved.endsWith("\r\n" + listOf(1)));
}

TEST_F(BadInput, ControlCharactersAndLoneSurrogatesPastedIntoSettings)
{
    writeBytes("vedom.dat", listOf(1));
    startShown();
    auto *name = child<QLineEdit>("EditName");
    auto *command = child<QLineEdit>("EditSignCommand");
    QGuiApplication::clipboard()->setText(kNasty);
    name->selectAll();
    name->paste();
    command->selectAll();
    typeText(command, kNasty);
    EXPECT_EQ(settings().text(CurrentSettings::OrgName), kNasty) << "pasting lost characters";
    const QString storedName = settings().text(CurrentSettings::OrgName);
    const QString storedCommand = settings().text(CurrentSettings::SignCommand);

    EXPECT_EQ(storedName, name->text());
    EXPECT_EQ(storedCommand, command->text());
    form().FormClose();

    // Each value is one line of the file and reads back as the ANSI table gives it, with CR and
    // LF as blanks; the other keys are untouched by it.
    const QByteArray ini = readBytes(QStringLiteral("vedom.ini"));
    auto expected
        = [](QString v) { return fromAnsi(toAnsi(v.replace(u'\r', u' ').replace(u'\n', u' '))); };
    windows.reset();
    start();
    EXPECT_EQ(settings().text(CurrentSettings::OrgName), expected(storedName));
    EXPECT_EQ(settings().text(CurrentSettings::SignCommand), expected(storedCommand));
    EXPECT_EQ(ini.count("\n"), 8) << ini.toStdString();
}

TEST_F(BadInput, SettingsFileWithATenMegabyteLine)
{
    const QByteArray huge(10 << 20, 'x');
    const QByteArray other = "[Other]\r\nBig=" + huge + "\r\n";
    writeIni(other + "[FirmData]\r\nName=" + huge + "\r\nNOtd=12\r\n");
    writeBytes("vedom.dat", listOf(1));
    startShown();
    EXPECT_EQ(child<QLineEdit>("EditName")->text(), QString(2047, u'x'));
    EXPECT_EQ(child<QLineEdit>("EditONum")->text(), QStringLiteral("12"));
    form().FormClose();
    EXPECT_TRUE(dialogs.errors.isEmpty());
    const QByteArray ini = readBytes(QStringLiteral("vedom.ini"));
    EXPECT_TRUE(ini.startsWith(other)) << "a line the program does not own was changed";
    EXPECT_TRUE(ini.contains("\r\nName=" + QByteArray(2047, 'x') + "\r\n"));
}

TEST_F(BadInput, FiftyMegabyteListFile)
{
    constexpr int rows = (50 << 20) / 54;
    writeBytes("vedom.dat", listOf(rows));
    startShown();
    EXPECT_EQ(list().RowCount(), rows + 1);
    showTotals();
    EXPECT_EQ(child<QLineEdit>("EditCRCRecNum")->text(), QString::number(rows));
    saveListAs(QStringLiteral("fifty.s01"));
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(readBytes(QStringLiteral("fifty.s01")), listOf(rows));
}

TEST_F(BadInput, FiftyMegabyteCellIsShownAndKept)
{
    const QString big(50 << 20, QChar(u'x'));
    writeBytes("vedom.dat", listOf(1, QStringLiteral("1|%1|Иван|Иванович|408|10").arg(big)));
    startShown();
    grid()->viewport()->repaint();
    QLineEdit *editor = cellEditor(2, 1);
    ASSERT_NE(editor, nullptr);
    editor->end(false);
    typeText(editor, QStringLiteral("!"));
    EXPECT_EQ(list().CellText(1, 1), big);
    EXPECT_EQ(list().CellText(2, 1), QStringLiteral("Иван!"));
}
