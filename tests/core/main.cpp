#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardPaths>

// A core application so that timers and QObject signals work in the logic tests; settings go to
// a test location, never to the user's own.
int main(int argc, char** argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
