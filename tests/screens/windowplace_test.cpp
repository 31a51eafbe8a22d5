// The preview and the designer open inside the screen's available area, title bar included, at
// their natural size where that fits, maximised where it does not; reopened, they forget how the
// user left them.
#include "engine/designer/designerwindow.h"
#include "engine/preview/previewwindow.h"
#include "engine/report.h"
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Opens the designer and the preview on a real screen and compares where they land with the
// available area. open() shows a window, waits until it has settled and returns its state, which
// the tests check against the screen. Two tests need a screen of one exact size, while the last
// runs on any.
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// frame includes the title bar and borders; size is the window's inside alone.
struct Opened
{
    bool maximised;
    QRect frame;
    QSize size;
};

// Shows the window as its opening does and reads where it ended once the events are handled.
Opened open(QWidget &window)
{
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Handles events still queued after the first exposure, so that a late move or resize is in
    // the figures read below.
    QApplication::processEvents();
    return { window.isMaximized(), window.frameGeometry(), window.size() };
}

// Owns the report and pages the windows are built on. Tests declare it before the windows, so it
// is destroyed after them.
class Windows
{
public:
    TfrReport report;
    fr::PreparedReport pages;
    std::unique_ptr<QWidget> designer() { return std::make_unique<fr::DesignerWindow>(report); }
    std::unique_ptr<QWidget> preview()
    {
        return std::make_unique<fr::PreviewWindow>(pages, pbExit, pzDefault);
    }
};

void expectInside(const Opened &opened, const char *what)
{
    EXPECT_TRUE(available().contains(opened.frame))
        << what << " frame " << opened.frame.x() << "," << opened.frame.y() << " "
        << opened.frame.width() << "x" << opened.frame.height();
}

} // namespace

TEST(Screen1366x768, DesignerAndPreviewOpenMaximised)
{
    // Stops at once on another screen, where the results below would mean nothing.
    ASSERT_EQ(available().size(), QSize(1366, 768));
    Windows w;
    std::unique_ptr<QWidget> windows[] = { w.designer(), w.preview() };
    for (const auto &window : windows) {
        const Opened opened = open(*window);
        // Natural heights of 820 and 900 do not fit into 768, so both windows have to open
        // maximised.
        EXPECT_TRUE(opened.maximised) << window->objectName().toStdString();
        expectInside(opened, qPrintable(window->objectName()));
    }
}

TEST(Screen1280x1024, DesignerAndPreviewAtNaturalSizeCentred)
{
    ASSERT_EQ(available().size(), QSize(1280, 1024));
    Windows w;
    const struct
    {
        std::unique_ptr<QWidget> window;
        QSize natural;
    } cases[] = { { w.designer(), QSize(1180, 820) }, { w.preview(), QSize(1100, 900) } };
    for (const auto &c : cases) {
        const Opened opened = open(*c.window);
        const char *name = qPrintable(c.window->objectName());
        EXPECT_FALSE(opened.maximised) << name;
        EXPECT_EQ(opened.size, c.natural) << name;
        expectInside(opened, name);
        // The two offsets are added without sign: 15 across and 20 down make 35, within the 40
        // allowed.
        const QPoint offCentre = opened.frame.center() - available().center();
        EXPECT_LE(offCentre.manhattanLength(), 40) << name;
    }
}

TEST(AnyScreen, ReopenedWindowsForgetTheUsersSize)
{
    Windows w;
    QSize first;
    {
        auto designer = w.designer();
        first = open(*designer).size;
        // The window may have opened maximised, so it is brought back to normal before it is
        // resized.
        designer->showNormal();
        designer->resize(500, 400);
        QApplication::processEvents();
        designer->close();
    }
    // This is a new object, so it could know the 500 by 400 only if closing the first had stored
    // it somewhere.
    auto again = w.designer();
    EXPECT_EQ(open(*again).size, first);
}
