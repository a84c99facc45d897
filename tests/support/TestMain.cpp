#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace Lumivast::Testing {
// A test executable whose code draws (fonts, PDF documents) defines this to create a
// QGuiApplication; every other one gets a plain QCoreApplication.
[[gnu::weak]] std::unique_ptr<QCoreApplication> CreateTestApplication(int& argc, char** argv);
} // namespace Lumivast::Testing

// Every test executable runs inside an application object, so coroutines, timers and posted
// events have an event loop (driven by QCoro::waitFor or runAsync).
int main(int argc, char** argv)
{
    const std::unique_ptr<QCoreApplication> app = Lumivast::Testing::CreateTestApplication
        ? Lumivast::Testing::CreateTestApplication(argc, argv)
        : std::make_unique<QCoreApplication>(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
