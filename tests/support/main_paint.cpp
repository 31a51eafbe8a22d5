// Test entry for the suites of the widget-free engine core: a GUI application object for fonts
// and painting, offscreen, and no widgets linked at all.
#include <QGuiApplication>
#include <gtest/gtest.h>

void prepareTestEnvironment();

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
