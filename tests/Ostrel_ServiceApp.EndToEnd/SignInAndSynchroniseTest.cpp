#include "Ostrel_ServiceApp.Core/App.h"
#include "Ostrel_ServiceApp.Core/Shared/Configuration/ServerUrlOverride.h"
#include "Ostrel_ServiceApp.Core/Shared/Localization/TextLookup.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IAuthService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IMouldService.h"
#include "Ostrel_ServiceApp.Core/Sync/Presentation/SyncViewModel.h"
#include "Ostrel_ServiceApp.Desktop/DesktopInitializer.h"
#include "Ostrel_ServiceApp.Desktop/Navigation/QmlPageHost.h"
#include "Ostrel_ServiceApp.Desktop/Services/LocalCrashReporter.h"

#include "tests/Ostrel_ServiceApp.Core/support/SpinUntil.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/QtQuickLeakSuppressions.h"
#include "tools/ReferenceServer/Server.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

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

namespace {

using namespace Ostrel_ServiceApp;
using Testing::SpinUntil;

QQuickItem* FindIn(QObject* page, const char* objectName)
{
    return page ? page->findChild<QQuickItem*>(QString::fromLatin1(objectName)) : nullptr;
}

QPoint CentreOf(const QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void Shot(QQuickWindow& window, const QString& name)
{
    QTest::qWait(100);
    const QString folder = QStringLiteral(OSTREL_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grabWindow().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

// The whole application as the head starts it (window, page host, platform services, the
// application class), against the reference server with the demo data on loopback, with its
// folders and settings in a temporary folder and the session's Secret Service.
class SignInAndSynchroniseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "No session bus: run the tests through scripts/test.sh, which starts the Secret Service";
        ASSERT_TRUE(root.isValid());
        server.LoadSeedFile(QStringLiteral(REFERENCE_SERVER_DEMO_SEED));
        server.Start();
        Core::Shared::Configuration::ServerUrlOverride::Set(server.BaseUrl());

        engine.rootContext()->setContextProperty(QString::fromLatin1(Core::Shared::Localization::TextLookup::ContextName),
                                                 &texts);
        engine.load(QUrl::fromLocalFile(QStringLiteral(OSTREL_MAIN_QML)));
        ASSERT_FALSE(engine.rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        ASSERT_NE(window, nullptr);
        pageHost = std::make_shared<Desktop::Navigation::QmlPageHost>(&engine, window);
        const Desktop::Services::LocalFolders folders(root.path());
        auto settings = std::make_shared<QSettings>(root.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        auto platform = std::make_shared<Desktop::DesktopInitializer>(
            folders, pageHost,
            std::make_shared<Desktop::Services::LocalCrashReporter>(Desktop::Services::CrashReportingOptions::FromSettings(*settings)),
            [this](const QVariantMap& resources) {
                engine.rootContext()->setContextProperty(QStringLiteral("AppResources"), resources);
            },
            settings);
        app = std::make_unique<Core::App>(platform);
    }
    void TearDown() override
    {
        if (app) {
            QCoro::Task<> loggingOut = app->AuthService()->Logout();
            Lumivast::Testing::WaitFor(std::move(loggingOut));
        }
        if (pageHost)
            pageHost->Clear();
        app.reset();
        Core::Shared::Configuration::ServerUrlOverride::Set(std::nullopt);
    }

    QObject* CurrentPage() const
    {
        auto* stack = window->findChild<QObject*>(QStringLiteral("pageStack"));
        return stack ? stack->property("currentItem").value<QObject*>() : nullptr;
    }
    bool Shows(const char* objectName) const
    {
        QObject* page = CurrentPage();
        return page && page->objectName() == QLatin1String(objectName);
    }
    void TypeInto(const char* objectName, const QString& text)
    {
        QQuickItem* field = FindIn(CurrentPage(), objectName);
        ASSERT_NE(field, nullptr) << objectName;
        QTest::mouseClick(window, Qt::LeftButton, {}, CentreOf(field));
        for (const QChar ch : text)
            QTest::keyClick(window, ch.toLatin1());
    }

    QTemporaryDir root;
    ReferenceServer::Server server;
    QQmlApplicationEngine engine;
    Core::Shared::Localization::TextLookup texts;
    QQuickWindow* window = nullptr;
    std::shared_ptr<Desktop::Navigation::QmlPageHost> pageHost;
    std::unique_ptr<Core::App> app;
};

} // namespace

TEST_F(SignInAndSynchroniseTest, TheTechnicianSignsInSynchronisesAndHasTheDemoMouldsOnTheDevice)
{
    app->Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(SpinUntil([&] { return Shows("loginPage"); }, 30000));
    Shot(*window, QStringLiteral("end-to-end-1-login"));

    TypeInto("emailField", QStringLiteral("technician@example.com"));
    TypeInto("passwordField", QStringLiteral("demo-technician"));
    QQuickItem* login = FindIn(CurrentPage(), "loginButton");
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(SpinUntil([&] { return login->isEnabled(); }, 2000));
    QTest::mouseClick(window, Qt::LeftButton, {}, CentreOf(login));

    ASSERT_TRUE(SpinUntil([&] { return Shows("syncPage"); }, 30000)) << "still on " << CurrentPage()->objectName().toStdString();
    Shot(*window, QStringLiteral("end-to-end-2-sync-page"));
    const auto& sync = app->GetSyncViewModel();
    EXPECT_TRUE(sync->NavigateFromLogin());

    QQuickItem* start = FindIn(CurrentPage(), "startButton");
    ASSERT_NE(start, nullptr);
    // The gate opens once the server's reachability has been probed.
    ASSERT_TRUE(SpinUntil([&] {
        if (sync->Errors()->Count() == 0 && !sync->IsSyncRunning()) {
            QTest::mouseClick(window, Qt::LeftButton, {}, CentreOf(start));
            QTest::qWait(100);
        }
        return sync->Errors()->Count() > 0 && !sync->IsSyncRunning();
    }, 60000));
    Shot(*window, QStringLiteral("end-to-end-3-synchronised"));
    ASSERT_EQ(sync->Errors()->Count(), 1) << sync->Errors()->Items().front().Message().toStdString();
    EXPECT_EQ(sync->Errors()->Items().front().Message(), QStringLiteral("Synchronisation war erfolgreich!"));
    EXPECT_FALSE(sync->HasErrors());
    EXPECT_FALSE(sync->LastSyncDateText().isEmpty());

    // The user's database holds the demo technician's moulds.
    QCoro::Task<std::vector<std::shared_ptr<Core::Shared::Services::Sync::Models::Mould>>> reading =
        app->MouldService()->GetMouldsForCurrentUser();
    const auto moulds = Lumivast::Testing::WaitFor(std::move(reading));
    QStringList names;
    for (const auto& mould : moulds)
        names << mould->Name;
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Brammenkokille 1650"), QStringLiteral("Brammenkokille 1800"),
                                  QStringLiteral("Brammenkokille 2100"), QStringLiteral("Knüppelkokille 160"),
                                  QStringLiteral("Knüppelkokille 200")}));
}
