#include <QCoreApplication>

#include <gtest/gtest.h>

// Every test executable runs inside a QCoreApplication, so coroutines, timers and posted
// events have an event loop (driven by QCoro::waitFor or runAsync).
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
