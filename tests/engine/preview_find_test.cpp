// Find across the pages of a prepared report: the pure search, and the preview window's next and
// previous walking through pages with F3.
#include "engine/preview/previewfind.h"
#include "engine/preview/previewwindow.h"
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds an item with the given lines. The rectangle is the same for all, as the search results do
// not depend on where an item lies.
fr::PreparedItem item(const QVector<QString> &lines, fr::ObjectType type = fr::ObjectType::Text)
{
    fr::PreparedItem it;
    it.type = type;
    it.rect = QRectF(10, 10, 50, 6);
    it.lines = lines;
    return it;
}

// Three pages: "Иванов" on pages 1 and 3, twice on page 3, never on page 2.
fr::PreparedReport sample()
{
    fr::PreparedReport r;
    r.pages.resize(3);
    r.pages[0].items = { item({ "Иванов Сергей" }), item({ "Петров" }) };
    // The second item holds the name but is a Line, so its text must not be found; without it the
    // search could ignore item types unnoticed.
    r.pages[1].items = { item({ "Сидоров" }), item({ "Иванов" }, fr::ObjectType::Line) };
    r.pages[2].items = { item({ "итого", "ИВАНОВ и Иванова" }) };
    return r;
}

} // namespace

TEST(PreviewFind, FindsEveryOccurrenceInPageOrder)
{
    const QVector<fr::FindHit> hits = fr::findInReport(sample(), "иванов");
    // The numbers of a hit are page, item, line, start and length, all counted from 0 but the
    // length. In "ИВАНОВ и Иванова" the second match starts at 9, after six letters, a space, "и"
    // and a space.
    const QVector<fr::FindHit> expected
        = { { 0, 0, 0, 0, 6 }, { 2, 0, 1, 0, 6 }, { 2, 0, 1, 9, 6 } };
    EXPECT_EQ(hits, expected);
}

TEST(PreviewFind, CaseSensitiveAndEmpty)
{
    // Two remain: the name on the first page and the beginning of "Иванова" on the last. "ИВАНОВ"
    // differs in case.
    EXPECT_EQ(fr::findInReport(sample(), "Иванов", Qt::CaseSensitive).size(), 2);
    // An empty text gives no hits, rather than one at every position.
    EXPECT_TRUE(fr::findInReport(sample(), "").isEmpty());
    EXPECT_TRUE(fr::findInReport(sample(), "Кузнецов").isEmpty());
}

// The page draws the hyphen a break added as "-", so that is what the reader searches for.
TEST(PreviewFind, FindsTheHyphenOfABreakAsDrawn)
{
    fr::PreparedReport r;
    r.pages.resize(1);
    r.pages[0].items = { item({ QString::fromUtf8("Констан\u00AD"), "тинопольский" }) };
    // Seven letters and the soft hyphen make a length of 8: the hit covers the hyphen although the
    // text searched for has a plain "-".
    const QVector<fr::FindHit> expected = { { 0, 0, 0, 0, 8 } };
    EXPECT_EQ(fr::findInReport(r, "Констан-"), expected);
}

TEST(PreviewFind, NextAndPreviousWrapRound)
{
    struct Case
    {
        int count, current;
        bool forward;
        int expected;
    };
    // A current of -1 means no hit is chosen yet: forward then starts at 0, backward at the last,
    // 2 of 3. With no hits at all the answer stays -1.
    const Case cases[] = { { 3, -1, true, 0 }, { 3, -1, false, 2 }, { 3, 0, true, 1 },
                           { 3, 2, true, 0 },  { 3, 0, false, 2 },  { 0, -1, true, -1 } };
    for (const Case &c : cases)
        EXPECT_EQ(fr::nextHit(c.count, c.current, c.forward), c.expected)
            << c.count << " " << c.current << " " << c.forward;
}

TEST(PreviewFind, WindowWalksHitsAcrossPagesWithF3)
{
    fr::PreviewWindow window(sample(), pbZoom | pbFind, pzDefault);
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    auto *field = window.findChild<QLineEdit *>("FindText");
    ASSERT_TRUE(field && field->isVisible());
    field->setText("иванов"); // typing Cyrillic is beyond QTest's key tables
    // Setting the text is enough to search and to choose the first hit, with no Enter needed.
    ASSERT_EQ(window.hits().size(), 3);
    EXPECT_EQ(window.currentHit(), 0);
    EXPECT_EQ(window.currentPage(), 0);
    QTest::keyClick(&window, Qt::Key_F3);
    EXPECT_EQ(window.currentHit(), 1);
    // The second page has no hit, so the window goes from page 0 straight to page 2.
    EXPECT_EQ(window.currentPage(), 2);
    QTest::keyClick(&window, Qt::Key_F3);
    // Two more steps: from hit 1 to hit 2 on the same page, then past the end to hit 0.
    QTest::keyClick(&window, Qt::Key_F3);
    EXPECT_EQ(window.currentHit(), 0) << "wraps round to the first hit";
    EXPECT_EQ(window.currentPage(), 0);
    // Shift reverses the direction, and going back from hit 0 wraps to the last one.
    QTest::keyClick(&window, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(window.currentHit(), 2);
    EXPECT_EQ(window.currentPage(), 2);
}
