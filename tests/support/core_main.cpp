// Test main for tests that need Qt but no windows: a QCoreApplication around the tests, so Qt
// finds its plugins (the SQLite driver among them).
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
