#include "tests/support/QtQuickLeakSuppressions.h"

#include <QGuiApplication>
#include <QQuickStyle>

#include <memory>

namespace Lumivast::Testing {
// The application's window on the display the test runs on (a virtual one under xvfb-run),
// drawn by the software renderer: the virtual display's GL driver leaves allocations behind
// that the sanitizer build would report.
std::unique_ptr<QCoreApplication> CreateTestApplication(int& argc, char** argv)
{
    qputenv("QT_QUICK_BACKEND", "software");
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Universal"));
    return application;
}
} // namespace Lumivast::Testing
