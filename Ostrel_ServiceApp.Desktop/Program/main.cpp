#include "Lumivast.Common/Debugging/Logger.h"
#include "Ostrel_ServiceApp.Core/Shared/Navigation/Navigator.h"
#include "Ostrel_ServiceApp.Desktop/Navigation/QmlPageHost.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

using namespace Ostrel_ServiceApp;

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Ostrel_ServiceApp"));
    QQuickStyle::setStyle(QStringLiteral("Universal"));

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Main.qml")));
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window)
        return 1;

    auto host = std::make_shared<Desktop::Navigation::QmlPageHost>(&engine, window);
    auto pages = std::make_shared<Core::Shared::Navigation::PageRegistry>();
    auto navigator = std::make_shared<Core::Shared::Navigation::Navigator>(pages, host);
    QTimer::singleShot(0, [navigator] { navigator->Navigate(QStringLiteral("LoginPage")); });

    const int exitCode = QGuiApplication::exec();
    host->Clear();
    return exitCode;
}
