// Test entry for suites that need widgets: always offscreen, so the tests need no display.
#include <QApplication>
#include <gtest/gtest.h>

void prepareTestEnvironment();

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
