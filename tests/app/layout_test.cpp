// The window as laid out: places, sizes, captions, hints, fonts and the pages.
#include "app/appfixture.h"
#include "app/grid/datastringgrid.h"
#include "app/programstyle.h"
#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <link.h>

// One expected control. The name is the object name it is looked up by, and the rectangle is
// relative to the control's parent, so controls on different pages or in different group boxes may
// have overlapping numbers. A null text skips the caption check, but a null hint demands an empty
// tooltip.
struct Place
{
    const char *name;
    QRect rect;
    const char *text; // caption of a button, label or group box; nullptr when not checked
    const char *hint;
};

// Each Place becomes a test of its own with a fresh fixture, so one misplaced control does not
// hide the others.
class Layout : public StartedApp, public ::testing::WithParamInterface<Place>
{
};

// The window shown at the page that holds `w`, as the user sees it there.
static void showPageOf(TForm1 &form, QWidget *w)
{
    // The walk goes up from the control through its parents. indexOf gives -1 for anything that is
    // not a page, so only the page itself triggers a turn. A button below the pages has no such
    // parent and leaves the current page as it is.
    form.show();
    auto *tabs = form.findChild<QTabWidget *>("PageControlTab");
    for (QWidget *at = w; at; at = at->parentWidget())
        if (tabs->indexOf(at) >= 0)
            form.showPage(tabs->indexOf(at));
}

TEST_P(Layout, ControlSitsWhereTheLayoutPutsIt)
{
    const Place &p = GetParam();
    auto *w = child<QWidget>(p.name);
    ASSERT_NE(w, nullptr) << p.name;
    // Qt may put off laying out a hidden page until it is shown, so the page is turned to before
    // any geometry is read.
    showPageOf(form(), w);
    if (auto *l = qobject_cast<QLabel *>(w)) {
        // A label may grow to fit its text, away from the edge it is aligned to.
        if (!l->wordWrap())
            EXPECT_GT(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << p.name;
        // Top and height must match exactly, while the width is only a minimum and the edge the
        // text is aligned to stays fixed. Label9 is right-aligned at left 16 with width 169, so
        // its right edge is 16 + 169 - 1 = 184. Were it 180 wide, its left edge would move to 5
        // and it would still pass.
        const QRect g = l->geometry();
        EXPECT_EQ(g.top(), p.rect.top()) << p.name;
        EXPECT_EQ(g.height(), p.rect.height()) << p.name;
        EXPECT_GE(g.width(), p.rect.width()) << p.name;
        if (l->alignment() & Qt::AlignRight)
            EXPECT_EQ(g.right(), p.rect.right()) << p.name;
        else
            EXPECT_EQ(g.left(), p.rect.left()) << p.name;
    } else {
        EXPECT_EQ(w->geometry(), p.rect) << p.name;
    }
    if (p.text) {
        // The text stays empty for a control that is no button, label or group box, so a caption
        // given for another kind of control would fail unless it is empty.
        QString text;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        else if (auto *l = qobject_cast<QLabel *>(w))
            text = l->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            text = g->title();
        EXPECT_EQ(text, QString::fromUtf8(p.text)) << p.name;
    }
    // Checked for each control, also where the table has no hint: a tooltip that nobody listed is
    // a failure.
    EXPECT_EQ(w->toolTip(), QString::fromUtf8(p.hint ? p.hint : "")) << p.name;
}

INSTANTIATE_TEST_SUITE_P(
    Controls, Layout,
    ::testing::Values(
        Place { "PageControlTab", { 8, 0, 649, 345 }, nullptr, nullptr },
        Place { "BitBtnOpen", { 8, 356, 73, 25 }, "Открыть", "Открыть ранее сохраненный список" },
        Place { "BitBtnSave", { 88, 356, 73, 25 }, "Сохранить", "Сохранить список в файл" },
        Place { "BitBtnFlop",
                { 168, 356, 73, 25 },
                "На дискету",
                "Сохранить файл списка и файл контрольных сумм на дискету." },
        Place { "BitBtnPrint", { 248, 356, 73, 25 }, "Печатать", "Печатать список" },
        Place { "BitBtnQuit", { 584, 356, 73, 25 }, "Выход", "Закрыть программу." },
        Place { "DataStringGrid", { 8, 8, 625, 273 }, nullptr, nullptr },
        Place { "SpeedButtonUp", { 8, 288, 23, 22 }, "", "Переместить текущую строку вверх" },
        Place { "SpeedButtonDown", { 32, 288, 23, 22 }, "", "Переместить текущую строку вниз" },
        Place { "BitBtnAddStr",
                { 400, 288, 113, 25 },
                "Добавить строку",
                "Добавить пустую строку в конце списка" },
        Place { "BitBtnDelStr", { 520, 288, 113, 25 }, "Удалить строку", "Удалить текущую строку" },
        Place { "Label13", { 16, 8, 411, 24 }, "Результат подсчета контрольной суммы:", nullptr },
        Place { "Label9", { 16, 48, 169, 13 }, "Наименование организации", nullptr },
        Place { "EditCRCOrgName", { 200, 48, 369, 21 }, nullptr, nullptr },
        Place { "Label10", { 86, 80, 99, 13 }, "Номер договора", nullptr },
        Place { "EditCRCContractNum", { 200, 80, 89, 21 }, nullptr, nullptr },
        Place { "Label11", { 62, 112, 123, 13 }, "Количество записей", nullptr },
        Place { "EditCRCRecNum", { 200, 112, 89, 21 }, nullptr, nullptr },
        Place { "Label12", { 145, 144, 40, 13 }, "Сумма", nullptr },
        Place { "EditCRCSumm", { 200, 144, 89, 21 }, nullptr, nullptr },
        Place { "BitBtnJournal", { 464, 144, 161, 25 }, "Журнал выгрузок",
                "Выгрузки и сохранения списков (Ctrl+J)" },
        Place { "Label14", { 8, 200, 96, 13 }, "Список ошибок:", nullptr },
        Place { "MemoError", { 8, 216, 625, 97 }, nullptr, "Список ошибок" },
        Place { "GroupBox1", { 8, 16, 345, 129 }, " Параметры предприятия ", nullptr },
        Place { "GroupBox2", { 8, 152, 345, 97 }, " Подпись ", nullptr },
        Place { "GroupBox3", { 368, 16, 265, 233 }, " Дата ", nullptr },
        Place { "GroupBox4", { 8, 256, 345, 57 }, " Выгрузка на дискету ", nullptr },
        Place { "GroupBox5", { 368, 256, 265, 57 }, " Список ", nullptr },
        Place { "Label3", { 16, 24, 143, 13 }, "Название организации:", nullptr },
        Place { "EditName", { 168, 24, 169, 21 }, nullptr, nullptr },
        Place { "Label1", { 49, 48, 110, 13 }, "Номер отделения:", nullptr },
        Place { "EditONum", { 168, 48, 169, 21 }, nullptr, nullptr },
        Place { "Label2", { 60, 72, 99, 13 }, "Номер филиала:", nullptr },
        Place { "EditFNum", { 168, 72, 169, 21 }, nullptr, nullptr },
        Place { "Label4", { 56, 96, 103, 13 }, "Номер договора:", nullptr },
        // The contract number is a few characters: the bank's BIK shares its row.
        Place { "EditNContract", { 168, 96, 57, 21 }, nullptr, nullptr },
        Place { "LabelBik", { 233, 96, 28, 13 }, "БИК:", nullptr },
        Place { "EditBik", { 265, 96, 72, 21 }, nullptr,
                "БИК банка, девять цифр: по нему проверяются контрольные ключи счетов. Пусто — "
                "счета по БИК не проверяются." },
        Place { "Label5", { 8, 16, 98, 13 }, "Пакетный файл:", nullptr },
        Place { "EditSignCommand", { 112, 13, 225, 21 }, nullptr, nullptr },
        Place { "Label7",
                { 16, 48, 297, 39 },
                "Пакетному файлу передается два параметра -- имена сохраненных на дискете файлов. "
                "Логика работы подписи должна быть реализована в пакетном файле.",
                nullptr },
        Place { "Calendar", { 42, 24, 191, 154 }, nullptr, nullptr },
        Place { "Label6", { 48, 200, 104, 13 }, "Номер выгрузки:", nullptr },
        Place { "EditULNum", { 160, 198, 33, 21 }, nullptr, nullptr },
        Place { "Label8", { 8, 24, 43, 13 }, "Путь (A:)", nullptr },
        Place { "EditAPath", { 64, 22, 273, 21 }, nullptr, nullptr },
        Place { "BitBtnMakeDefault",
                { 8, 24, 249, 25 },
                "Сделать этот список списком по умолчанию",
                "Если нажать на эту кнопку, то текущий список будет автоматически загружаться при "
                "каждом запуске программы." }));

TEST_F(StartedApp, WindowIsFixedWithoutMinimiseOrMaximise)
{
    EXPECT_EQ(form().size(), QSize(665, 391));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(form().minimumSize(), form().maximumSize());
    EXPECT_FALSE(form().windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form().font().family(), "Liberation Sans");
    EXPECT_EQ(form().font().pointSize(), 8);
    EXPECT_FALSE(form().windowIcon().isNull());
}

TEST_F(StartedApp, PagesInOrderWithTheirCaptions)
{
    auto *tabs = child<QTabWidget>("PageControlTab");
    ASSERT_EQ(tabs->count(), 3);
    // Other tests turn pages by number, so this order is what makes 0 the list, 1 the control
    // totals and 2 the settings.
    const char *names[] = { "TabSheetList", "TabSheetCRC", "TabSheetDat" };
    const char *captions[] = { "Список", "Контрольная сумма", "Настройка" };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs->widget(i)->objectName(), names[i]);
        EXPECT_EQ(tabs->tabText(i), QString::fromUtf8(captions[i]));
    }
}

TEST_F(StartedApp, TotalsFieldsAreReadOnlyAndLabelsBoldRightAligned)
{
    for (const char *name :
         { "EditCRCOrgName", "EditCRCContractNum", "EditCRCRecNum", "EditCRCSumm" })
        EXPECT_TRUE(child<QLineEdit>(name)->isReadOnly()) << name;
    EXPECT_TRUE(child<QPlainTextEdit>("MemoError")->isReadOnly());
    EXPECT_EQ(child<QPlainTextEdit>("MemoError")->font().family(), "Liberation Mono");
    // Label9 stands for the bold, right-aligned captions and Label7 for the plain text, whose
    // weight must not follow them.
    EXPECT_TRUE(child<QLabel>("Label9")->font().bold());
    EXPECT_TRUE(child<QLabel>("Label9")->alignment() & Qt::AlignRight);
    EXPECT_FALSE(child<QLabel>("Label7")->font().bold());
    EXPECT_EQ(child<QLabel>("Label13")->font().pointSize(), 14);
}

TEST_F(StartedApp, GridColumnsRowsAndFont)
{
    auto *grid = child<::DataStringGrid>("DataStringGrid");
    // The six widths add up to 596, which leaves 29 of the grid's 625 pixels for whatever is not a
    // column. Widening a column uses up that remainder.
    const int widths[] = { 49, 92, 124, 104, 163, 64 };
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(grid->columnWidth(c), widths[c]);
    EXPECT_EQ(grid->rowHeight(0), 18);
    EXPECT_EQ(grid->font().family(), "Liberation Mono");
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Фамилия");
    EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_EQ(grid->selectionMode(), QAbstractItemView::SingleSelection);
}

namespace {
QImage picture(const char *name, QSize size)
{
    // Converting to ARGB32 gives pixels with plain, not premultiplied, alpha in a known format.
    // They can then be compared directly with qRgb, which stands for a fully opaque colour.
    return programIcon(QString::fromLatin1(name))
        .pixmap(size)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// The image plugins the process has loaded.
QStringList loadedImagePlugins()
{
    QStringList plugins;
    // dl_iterate_phdr calls back once for each shared object loaded in the process. It takes a C
    // function pointer, so the lambda can capture nothing and the list travels through the data
    // pointer.
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            const QString name = QString::fromLocal8Bit(info->dlpi_name);
            // Qt keeps its image plugins in a directory of this name, so the path is enough to
            // recognise one.
            if (name.contains("/imageformats/"))
                static_cast<QStringList *>(data)->append(name);
            // Zero means go on; any other value would end the walk at this object.
            return 0;
        },
        &plugins);
    return plugins;
}
} // namespace

// An icon made from a file name alone asks every image plugin installed (SVG, GIF, ICO, JPEG),
// loading each, what the file is; the program's PNG pictures are read as PNG.
TEST(Icons, ThePicturesAreReadWithoutLoadingAnyImagePlugin)
{
    // Earlier tests in the same process may already have loaded plugins, so the list is compared
    // with its state here and not with an empty one.
    const QStringList before = loadedImagePlugins();
    for (const char *name : { "arrow-up", "arrow-down", "arrow-left", "arrow-right", "vedom" })
        EXPECT_FALSE(programIcon(QString::fromLatin1(name)).isNull()) << name;
    // The style's own arrows are asked for too, since reading them could load a plugin just as
    // well.
    const ProgramStyle style;
    EXPECT_FALSE(style.standardIcon(QStyle::SP_ArrowLeft).isNull());
    EXPECT_FALSE(style.standardIcon(QStyle::SP_ArrowRight).isNull());
    EXPECT_EQ(loadedImagePlugins(), before);
}

TEST(Icons, ArrowsAreHollowNineByElevenAndTurned)
{
    const QImage up = picture("arrow-up", QSize(9, 11));
    const QImage down = picture("arrow-down", QSize(9, 11));
    // The sideways arrows are the upright one turned by a quarter, so width and height change
    // places.
    const QImage left = picture("arrow-left", QSize(11, 9));
    const QImage right = picture("arrow-right", QSize(11, 9));
    // QIcon may return a smaller picture than asked for, so the sizes are settled before single
    // pixels are read by position.
    ASSERT_EQ(up.size(), QSize(9, 11));
    ASSERT_EQ(left.size(), QSize(11, 9));
    EXPECT_EQ(qAlpha(up.pixel(0, 10)), 0); // transparent ground
    EXPECT_EQ(up.pixel(4, 0), qRgb(0, 0, 0)); // the tip
    EXPECT_EQ(qAlpha(up.pixel(4, 7)), 0); // hollow inside
    EXPECT_EQ(down.pixel(4, 10), qRgb(0, 0, 0)); // pointing down
    EXPECT_EQ(left.pixel(0, 4), qRgb(0, 0, 0));
    EXPECT_EQ(right.pixel(10, 4), qRgb(0, 0, 0));
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 9; ++x) {
            // Down is up mirrored top to bottom, and left and right are its quarter turns. The tip
            // at (4, 0) must therefore be found at (4, 10) in down, at (0, 8 - 4) = (0, 4) in left
            // and at (10 - 0, 4) = (10, 4) in right, the points checked above.
            EXPECT_EQ(up.pixel(x, y), down.pixel(x, 10 - y)) << x << "," << y;
            EXPECT_EQ(up.pixel(x, y), left.pixel(y, 8 - x)) << x << "," << y;
            EXPECT_EQ(up.pixel(x, y), right.pixel(10 - y, x)) << x << "," << y;
            // Whole pixels only: black or nothing.
            EXPECT_TRUE(up.pixel(x, y) == qRgb(0, 0, 0) || qAlpha(up.pixel(x, y)) == 0);
        }
    }
}

namespace {
// The named controls the Tab key visits, in order, from the page control's tab bar on.
QStringList tabChain(TForm1 &form)
{
    // The focus chain is a ring, so the walk ends when it comes back to the tab bar. The tab bar
    // itself is never listed, and a PageControlTab in the result comes from another widget of the
    // page control.
    QWidget *start = form.PageControlTab->tabBar();
    QStringList names;
    for (QWidget *w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain()) {
        // Visibility is asked relative to the form, which drops the controls on the pages that are
        // not current. The result therefore depends on the page shown at the time of the call.
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&form) || !w->isEnabled())
            continue;
        // Inner widgets of a named control count as that control.
        QWidget *named = w;
        // An inner widget has no name or one with Qt's own qt_ prefix, so the climb stops at the
        // first parent with a name given by the program.
        while (named && (named->objectName().isEmpty() || named->objectName().startsWith("qt_")))
            named = named->parentWidget();
        // Several inner widgets in a row give one entry. On an empty list value(-1) returns an
        // empty string, so the first name needs no case of its own. Only neighbours are merged: a
        // control visited again after another one would be listed twice.
        if (named && names.value(names.size() - 1) != named->objectName())
            names << named->objectName();
    }
    return names;
}
} // namespace

TEST_F(StartedApp, TabOrderOfEachPage)
{
    form().show();
    EXPECT_EQ(
        tabChain(form()),
        (QStringList { "DataStringGrid", "BitBtnAddStr", "BitBtnDelStr", "BitBtnOpen", "BitBtnSave",
                       "BitBtnFlop", "BitBtnPrint", "BitBtnQuit", "PageControlTab" }));
    // The buttons under the pages and the page control end the chain on each page, after the
    // page's own controls.
    const QStringList below = { "BitBtnOpen",  "BitBtnSave", "BitBtnFlop",
                                "BitBtnPrint", "BitBtnQuit", "PageControlTab" };
    // The page is turned before the chain is read, because tabChain leaves out controls on hidden
    // pages.
    form().showPage(1);
    EXPECT_EQ(tabChain(form()),
              (QStringList { "MemoError", "EditCRCOrgName", "EditCRCContractNum", "EditCRCRecNum",
                             "EditCRCSumm", "BitBtnJournal" }
               + below));
    form().showPage(2);
    EXPECT_EQ(tabChain(form()),
              (QStringList { "EditName", "EditONum", "EditFNum", "EditNContract", "EditBik",
                             "EditSignCommand", "Calendar", "EditULNum", "EditAPath",
                             "BitBtnMakeDefault" }
               + below));
}

TEST_F(StartedApp, DiskettePathTooltipIsTheWholePathOnlyWhenItDoesNotFit)
{
    auto *field = child<QLineEdit>("EditAPath");
    // The empty path comes after the one that does not fit, so it also shows that an old tooltip
    // is cleared.
    const struct
    {
        const char *path;
        bool clipped;
    } cases[] = {
        { "/media/floppy/", false },
        { "/home/бухгалтерия/Документы/Выгрузка в банк/2026/декабрь/дискета/", true },
        { "", false },
    };
    for (const auto &c : cases) {
        field->setText(QString::fromUtf8(c.path));
        EXPECT_EQ(field->toolTip(), c.clipped ? field->text() : QString()) << c.path;
        // This checks the test data, not the tooltip. The layout gives the field 273 pixels, so a
        // text wider than 265 counts as clipped. If another font made a case fit or overflow
        // unexpectedly, this line would tell it from a fault in the tooltip.
        EXPECT_EQ(field->fontMetrics().horizontalAdvance(field->text()) > field->width() - 8,
                  c.clipped)
            << c.path << ": the case itself must fit or not";
    }
}

TEST(Icons, DesktopSizesShowTheSameSheet)
{
    // Areas of the 32-unit design (hairlines are smoothed at small sizes): the sheet's ground,
    // its header band, the green total bar, the transparent margin.
    const struct
    {
        // The position is in units of the 32 by 32 design and is scaled to each icon size below.
        QPointF at;
        QColor colour;
    } marks[] = { { { 11.5, 24.5 }, QColor(255, 255, 240) },
                  { { 16.0, 4.5 }, QColor(200, 200, 190) },
                  { { 21.0, 26.5 }, QColor(30, 140, 60) },
                  { { 0.4, 16.0 }, QColor(Qt::transparent) } };
    for (int size : { 16, 22, 24, 48, 64, 128, 256 }) {
        // The pictures are read as files from the build directory and not through programIcon, so
        // they must have been built before the test runs.
        const QImage icon(QStringLiteral(BUILD_DIR "/icons/%1x%1/apps/vedom.png").arg(size));
        // A file that cannot be read gives an image of size 0 by 0, and the test stops here before
        // any pixel is asked for.
        ASSERT_EQ(icon.size(), QSize(size, size));
        for (const auto &m : marks) {
            // Scaling rounds to the nearest pixel: at size 16 the ground mark (11.5, 24.5) becomes
            // (5.75, 12.25) and is read at (6, 12).
            const QPoint p((m.at * size / 32.0).toPoint());
            const QColor seen = icon.pixelColor(p);
            // The differences of all four channels are added up, and less than 90 is put down to
            // smoothing. Ground and header band differ by 55 + 55 + 50 = 160, so one cannot pass
            // for the other. An opaque pixel in the transparent margin is off by 255 in alpha
            // alone.
            const int off = qAbs(seen.red() - m.colour.red())
                + qAbs(seen.green() - m.colour.green()) + qAbs(seen.blue() - m.colour.blue())
                + qAbs(seen.alpha() - m.colour.alpha());
            EXPECT_LT(off, 90) << size << " px at " << p.x() << "," << p.y();
        }
    }
}
