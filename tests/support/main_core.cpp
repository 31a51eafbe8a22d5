// Test entry for the QtCore-only suites: a core application object, then GoogleTest.
#include <QCoreApplication>
#include <gtest/gtest.h>

void prepareTestEnvironment();

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
