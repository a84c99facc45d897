#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/System/Exception.h"
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/StructuredLogFile.h"
#include "Ostrel_ServiceApp.Core/App.h"
#include "Ostrel_ServiceApp.Core/Shared/Configuration/ServerUrlOverride.h"
#include "Ostrel_ServiceApp.Core/Shared/Localization/Localize.h"
#include "Ostrel_ServiceApp.Desktop/DesktopInitializer.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ImageViewModel.h"
#include "Ostrel_ServiceApp.Desktop/Navigation/QmlPageHost.h"
#include "Ostrel_ServiceApp.Desktop/Services/ChecklistImageProvider.h"
#include "Ostrel_ServiceApp.Desktop/Services/FileDialogMediaPicker.h"
#include "Ostrel_ServiceApp.Desktop/Services/LocalCrashReporter.h"
#include "Ostrel_ServiceApp.Desktop/Services/QtTranslations.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace Ostrel_ServiceApp;
using Lumivast::Common::Debugging::Logger;
using Lumivast::EntityModel::Synchronization::Services::ExceptionLog::StructuredLogFile;

namespace {

constexpr const char* LogFileName = "Logs/Ostrel_ServiceApp.jsonl";

void PrintError(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

//! After the first page: saves a picture of the window and ends the application (exit code 0
//! when the picture was written). For looking at the window from scripts (xvfb-run).
void SaveScreenshotAndQuit(QQuickWindow* window, const QString& file)
{
    QTimer::singleShot(800, window, [window, file] {
        const bool saved = window->grabWindow().save(file);
        if (!saved)
            PrintError(QStringLiteral("The screenshot could not be written to %1.").arg(file));
        QGuiApplication::exit(saved ? 0 : 1);
    });
}

} // namespace

// The desktop head: the window with its page stack, the platform services and the application
// class, then the event loop. The first page appears once the loop runs (App::Start).
int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Ostrel"));
    QGuiApplication::setApplicationName(QStringLiteral("Ostrel_ServiceApp"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Ostrel Service App"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The service application for mould technicians."));
    parser.addHelpOption();
    const QCommandLineOption serverUrlOption(QStringLiteral("server-url"),
        QStringLiteral("The master-data server's base address (https, or http to this machine)."), QStringLiteral("url"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
        QStringLiteral("Save a PNG of the window once the first page is shown, then quit."), QStringLiteral("file"));
    parser.addOption(serverUrlOption);
    parser.addOption(screenshotOption);
    parser.process(application);

    try {
        Core::Shared::Configuration::ServerUrlOverride::ApplyCommandLine(QGuiApplication::arguments());
    } catch (const std::exception&) {
        PrintError(QStringLiteral("Not a usable server address: %1")
                       .arg(Lumivast::Common::System::ExceptionMessage(std::current_exception())));
        return 2;
    }

    const Desktop::Services::LocalFolders folders;
    try {
        StructuredLogFile::Install(QDir(folders.Root()).filePath(QLatin1String(LogFileName)));
    } catch (const std::exception&) {
        PrintError(Lumivast::Common::System::ExceptionMessage(std::current_exception()));
    }

    // Qt's own texts (the photo picker's buttons among them) and formats (the calendar's month
    // names, the file dialog's dates and sizes) in the application's language, before any window
    // or other thread exists.
    const Desktop::Services::QtTranslations qtLanguage(Core::Shared::Localization::Localize().GetCurrentCultureInfo());

    QQuickStyle::setStyle(QStringLiteral("Universal"));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.addImageProvider(QString::fromLatin1(Core::Checklist::Presentation::Image::ImageViewModel::ProviderName),
                            new Desktop::Services::ChecklistImageProvider());
    engine.load(QUrl(QStringLiteral("qrc:/Main.qml")));
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) {
        PrintError(QStringLiteral("The main window could not be created."));
        return 1;
    }

    QSettings settings;
    auto crashReporter = std::make_shared<Desktop::Services::LocalCrashReporter>(
        Desktop::Services::CrashReportingOptions::FromSettings(settings));
    auto pageHost = std::make_shared<Desktop::Navigation::QmlPageHost>(&engine, window);
    auto platform = std::make_shared<Desktop::DesktopInitializer>(folders, pageHost, crashReporter,
        // The pages reach the colours as the singleton AppResources of their module.
        std::function<void(const QVariantMap&)>(),
        nullptr, std::make_shared<Desktop::Services::FileDialogMediaPicker>(&engine, window));

    int exitCode = 0;
    {
        Core::App app(platform, {});
        Logger::Info(QStringLiteral("Started; data folder %1").arg(folders.Root()));
        const QString screenshot = parser.value(screenshotOption);
        app.Start([window, screenshot] {
            if (!screenshot.isEmpty())
                SaveScreenshotAndQuit(window, screenshot);
        });
        exitCode = QGuiApplication::exec();
        // The pages go before their view models, which go with the application class.
        pageHost->Clear();
    }
    return exitCode;
}
