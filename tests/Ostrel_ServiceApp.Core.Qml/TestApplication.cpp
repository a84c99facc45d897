#include "tests/support/QtQuickLeakSuppressions.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickStyle>

#include <memory>

namespace Lumivast::Testing {
// The pages draw: this executable runs under a QGuiApplication on the offscreen platform with the
// software renderer and the application's control style.
std::unique_ptr<QCoreApplication> CreateTestApplication(int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Universal"));
    return application;
}
} // namespace Lumivast::Testing
