// The prepared report's own file: what is saved loads back equal, item styles included, and a
// damaged or foreign file is refused with a message rather than read as garbage.
#include "engine/model/engineerror.h"
#include "engine/output/preparedfile.h"
#include "engine/preview/previewwindow.h"
#include "engine/report.h"
#include "support/pdfcheck.h"
#include <QBuffer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Three pages that the tests below address by index: pages[0] has the text as items[0] and the
// line as items[1], pages[1] is landscape with one rectangle, and pages[2] is left at its
// defaults. Keep that order, or the cases that spoil one value will hit another item.
fr::PreparedReport sample()
{
    fr::PreparedReport r;
    fr::PreparedPage portrait;
    fr::PreparedItem text;
    text.type = fr::ObjectType::Text;
    text.rect = QRectF(15.5, 20.25, 60, 7);
    text.lines = { "Итого:", "840 582,90" };
    // One editable look for all the settings below. They must be made before text is copied into
    // the page's items, since the page gets the state of that moment.
    fr::ReportObject &s = text.style.edit();
    s.name = "Text7";
    s.font = { "Liberation Sans", 11.5, true, true, true };
    s.hAlign = fr::HAlign::Right;
    s.vAlign = fr::VAlign::Bottom;
    s.wordWrap = s.stretch = true;
    s.frameLeft = { true, 0.4 };
    s.frameBottom = { true, 0.6 };
    s.frameColor = QColor(10, 20, 30);
    s.fill = QColor(230, 230, 230, 128);
    s.textColor = QColor(200, 0, 0);
    s.format.kind = fr::DisplayFormat::Number;
    s.format.decimals = 3;
    s.format.grouping = true;
    s.format.decimalPoint = u'.';
    fr::PreparedItem line;
    line.type = fr::ObjectType::Line;
    line.rect = QRectF(QPointF(0, 5), QPointF(100, 5));
    line.style.edit().lineWidth = 0.5;
    portrait.items = { text, line };
    fr::PreparedPage landscape;
    landscape.width = 297;
    landscape.height = 210;
    fr::PreparedItem rect;
    rect.type = fr::ObjectType::Rect;
    rect.rect = QRectF(1, 2, 3, 4);
    landscape.items = { rect };
    r.pages = { portrait, landscape, fr::PreparedPage() };
    return r;
}

// Writes the report to memory, so a test can damage single bytes or read the result back without a
// file.
QByteArray bytesOf(const fr::PreparedReport &report)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    fr::writePreparedReport(report, buffer);
    return buffer.data();
}

// Compares page by page and item by item, in order. Counts are checked before any index is used,
// so reports of different length give false rather than a read past the end. Page sizes must match
// exactly, while rectangles go by QRectF's own comparison, which allows for rounding.
bool samePages(const fr::PreparedReport &a, const fr::PreparedReport &b)
{
    if (a.pages.size() != b.pages.size())
        return false;
    for (int p = 0; p < a.pages.size(); ++p) {
        const fr::PreparedPage &x = a.pages[p], &y = b.pages[p];
        if (x.width != y.width || x.height != y.height || x.items.size() != y.items.size())
            return false;
        for (int i = 0; i < x.items.size(); ++i) {
            if (x.items[i].type != y.items[i].type || x.items[i].rect != y.items[i].rect
                || x.items[i].lines != y.items[i].lines || !(x.items[i].style == y.items[i].style))
                return false;
        }
    }
    return true;
}

} // namespace

TEST(PreparedFile, SavedReportLoadsBackEqual)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.frp");
    fr::savePreparedReport(sample(), path);
    // sample() builds the same report on each call, so a second one serves as the expected value.
    EXPECT_TRUE(samePages(fr::loadPreparedReport(path), sample()));
}

// A long report loads in the memory it was prepared in: the items of one object share one look
// again, while an item whose look was changed (a text cut across pages) keeps its own.
TEST(PreparedFile, ItemsOfOneLookShareItOnceLoaded)
{
    fr::PreparedItem name, sum;
    name.style.edit().name = "Name";
    sum.style.edit().name = "Sum";
    sum.style.edit().hAlign = fr::HAlign::Right;
    fr::PreparedReport saved;
    for (int p = 0; p < 50; ++p) {
        fr::PreparedPage page;
        for (int row = 0; row < 10; ++row) {
            name.lines = { QString("Получатель %1").arg(p * 10 + row) };
            sum.lines = { QString::number(row) };
            // Each row adds a name and then a sum, so even indexes on a page are names and odd
            // ones sums. In all, 50 pages of 10 rows give 1000 items with two looks.
            page.items += { name, sum };
        }
        saved.pages.append(page);
    }
    // Index 4 is the name of the third row on the eighth page. Editing its style gives this item a
    // third look and must leave the other names as they were.
    fr::PreparedItem &cut = saved.pages[7].items[4];
    cut.style.edit().vAlign = fr::VAlign::Bottom;
    QBuffer buffer;
    buffer.setData(bytesOf(saved));
    buffer.open(QIODevice::ReadOnly);
    const fr::PreparedReport loaded = fr::readPreparedReport(buffer);
    ASSERT_TRUE(samePages(loaded, saved));
    // Gathers the addresses of the looks, not their values: equal looks held in separate objects
    // would count separately. 1000 items must come down to 3 addresses: name, sum and the cut
    // name.
    QSet<const fr::ReportObject *> looks;
    for (const fr::PreparedPage &page : loaded.pages)
        for (const fr::PreparedItem &item : page.items)
            looks.insert(&*item.style);
    EXPECT_EQ(looks.size(), 3);
    EXPECT_EQ(loaded.pages[7].items[4].style->vAlign, fr::VAlign::Bottom);
    // Index 2 is the name of the row before, which still has the untouched look.
    EXPECT_EQ(loaded.pages[7].items[2].style->vAlign, fr::VAlign::Top);
}

TEST(PreparedFile, DamagedFilesAreRefused)
{
    // The damaged variants start from bytes that are valid, so each is refused for its own damage.
    // Offsets 9 and 10 follow the layout of the file's header and must move with it if that
    // changes.
    const QByteArray good = bytesOf(sample());
    QByteArray hugeCount = good;
    hugeCount[10] = '\x7f'; // the page count's high byte: far more pages than bytes
    QByteArray otherVersion = good;
    otherVersion[9] = '\x09';
    // Covers both ends of the data: too little of it, down to nothing, and one byte more than the
    // report needs. The reader has to use up its input exactly.
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = { { "empty", QByteArray() },
                  { "foreign", QByteArray("<?xml version=\"1.0\"?><report/>") },
                  { "truncated", good.left(good.size() / 2) },
                  { "trailing bytes", good + "x" },
                  { "page count beyond the data", hugeCount },
                  { "other format version", otherVersion } };
    for (const auto &c : cases) {
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        // The error must be an EngineError; another exception type, such as one from a failed
        // allocation, fails the case too.
        EXPECT_THROW(fr::readPreparedReport(buffer), fr::EngineError) << c.what;
    }
}

// Sizes the template reader would never let through are damage in a prepared file too; the
// first of them once crashed the preview in Qt's glyph painting.
TEST(PreparedFile, SizesBeyondTheTemplateBoundsAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char *what;
        // Changes one value of a fresh sample. It is a std::function because some of the lambdas
        // capture nan and so cannot be plain function pointers.
        std::function<void(fr::PreparedReport &)> spoil;
    } cases[] = {
        { "font of 50,000 pt",
          [](fr::PreparedReport &r) { r.pages[0].items[0].style.edit().font.size = 50000; } },
        { "font of 0 pt",
          [](fr::PreparedReport &r) { r.pages[0].items[0].style.edit().font.size = 0; } },
        { "font size NaN",
          [nan](fr::PreparedReport &r) { r.pages[0].items[0].style.edit().font.size = nan; } },
        { "page 1 mm wide", [](fr::PreparedReport &r) { r.pages[1].width = 1; } },
        { "page a kilometre high", [](fr::PreparedReport &r) { r.pages[1].height = 1e6; } },
        { "item far off the page",
          [](fr::PreparedReport &r) { r.pages[1].items[0].rect.moveLeft(1e9); } },
        { "item of NaN height",
          [nan](fr::PreparedReport &r) { r.pages[1].items[0].rect.setHeight(nan); } },
        { "line 60 mm thick",
          [](fr::PreparedReport &r) { r.pages[0].items[1].style.edit().lineWidth = 60; } },
        { "frame side 1 m thick",
          [](fr::PreparedReport &r) { r.pages[0].items[0].style.edit().frameLeft.width = 1000; } },
        { "a billion decimals",
          [](fr::PreparedReport &r) {
              // 1 << 30 is 1,073,741,824 and still fits an int, so the value itself does not
              // overflow before it is written.
              r.pages[0].items[0].style.edit().format.decimals = 1 << 30;
          } },
    };
    for (const auto &c : cases) {
        // A new sample for each case keeps the damage of one from hiding a missing check for the
        // next.
        fr::PreparedReport report = sample();
        c.spoil(report);
        QBuffer buffer;
        // Writing stands outside EXPECT_THROW: the writer has to put out the spoiled value as it
        // is, and the refusal has to come from the reader.
        buffer.setData(bytesOf(report));
        buffer.open(QIODevice::ReadOnly);
        EXPECT_THROW(fr::readPreparedReport(buffer), fr::EngineError) << c.what;
    }
    // The largest the bounds allow still reads.
    fr::PreparedReport edge = sample();
    edge.pages[0].items[0].style.edit().font.size = 500;
    edge.pages[1].width = 2000;
    // The two corners give a rectangle 4000 wide and 3999 high that starts at -2000, so an item
    // may lie partly off its page and still be read.
    edge.pages[0].items[1].rect = QRectF(QPointF(-2000, 0), QPointF(2000, 3999));
    QBuffer buffer;
    buffer.setData(bytesOf(edge));
    buffer.open(QIODevice::ReadOnly);
    EXPECT_NO_THROW(fr::readPreparedReport(buffer));
}

TEST(PreparedFile, MissingFileAndUnwritableFolderFailWithTheirPath)
{
    QTemporaryDir dir; // the missing names are in a folder of the test's own
    ASSERT_TRUE(dir.isValid());
    // The folder "missing" is not created, so neither opening nor creating a file in it can
    // succeed.
    const QString missing = dir.filePath("missing/report.frp");
    try {
        fr::loadPreparedReport(missing);
        FAIL();
    } catch (const fr::EngineError &e) {
        // The message has to name the full path, so that a user can tell which file failed.
        EXPECT_TRUE(e.text().contains(missing)) << e.text().toStdString();
    }
    EXPECT_THROW(fr::savePreparedReport(sample(), dir.filePath("missing/dir/report.frp")),
                 fr::EngineError);
    // A failed save must not leave behind a folder it made on the way.
    EXPECT_FALSE(QFile::exists(dir.filePath("missing")));
}

TEST(PreparedFile, PreviewSavesBothFormatsAndLoadsItsOwn)
{
    QTemporaryDir dir;
    fr::PreviewWindow window(sample(), pbLoad | pbSave, pzDefault);
    // The extension alone picks the format here, and its case does not matter: a.PDF is written as
    // PDF under the name as given.
    window.saveTo(dir.filePath("a.frp"));
    window.saveTo(dir.filePath("a.PDF"));
    QFile pdf(dir.filePath("a.PDF"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_TRUE(enginetest::isSoundPdf(dir.filePath("a.PDF")));

    fr::PreparedReport other;
    // One page against the sample's three, so the count going from 1 to 3 shows that loading
    // replaced the pages rather than adding to them, which would give 4.
    other.pages.resize(1);
    fr::PreviewWindow second(other, pbLoad | pbSave, pzDefault);
    EXPECT_EQ(second.pageCount(), 1);
    second.loadFrom(dir.filePath("a.frp"));
    EXPECT_EQ(second.pageCount(), 3);
    EXPECT_TRUE(samePages(second.report(), sample()));
}
