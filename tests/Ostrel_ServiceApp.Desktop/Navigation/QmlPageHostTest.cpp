#include "Ostrel_ServiceApp.Desktop/Navigation/QmlPageHost.h"

#include "tests/support/GuiTestApplication.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Lumivast::Testing {
// The page host creates Qt Quick items: this executable runs under a QGuiApplication (offscreen).
std::unique_ptr<QCoreApplication> CreateTestApplication(int& argc, char** argv)
{
    return MakeOffscreenGuiApplication(argc, argv);
}
} // namespace Lumivast::Testing

namespace Ostrel_ServiceApp::Desktop::Navigation {
namespace {

using Core::Shared::Navigation::PageKind;
using Core::Shared::Navigation::PageRegistration;

//! The application's real window (Main.qml) with pages written into a temporary folder.
class QmlPageHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        engine.load(QUrl::fromLocalFile(QStringLiteral(OSTREL_MAIN_QML)));
        ASSERT_FALSE(engine.rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        ASSERT_NE(window, nullptr);
        host = std::make_unique<QmlPageHost>(&engine, window);
    }
    void TearDown() override { host.reset(); }

    PageRegistration Write(const QString& file, const QByteArray& qml, PageKind kind = PageKind::Page)
    {
        QFile out(folder.filePath(file));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(qml);
        return {QUrl::fromLocalFile(out.fileName()), {}, kind};
    }

    QObject* CurrentItem() const
    {
        auto* stack = window->findChild<QObject*>(QStringLiteral("pageStack"));
        return stack ? stack->property("currentItem").value<QObject*>() : nullptr;
    }

    QTemporaryDir folder;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    std::unique_ptr<QmlPageHost> host;
};

constexpr const char* PageQml = R"(import QtQuick
Item { property var vm
       property string shownName: vm ? vm.objectName : "" })";

TEST_F(QmlPageHostTest, PageIsPushedWithItsViewModelAndPoppedAgain)
{
    EXPECT_EQ(window->width(), 1920);
    EXPECT_EQ(window->height(), 1080);
    const PageRegistration first = Write(QStringLiteral("FirstPage.qml"), PageQml);
    const PageRegistration second = Write(QStringLiteral("SecondPage.qml"), PageQml);
    QObject viewModel;
    viewModel.setObjectName(QStringLiteral("the view model"));

    host->Show(QStringLiteral("FirstPage"), first, nullptr);
    host->Show(QStringLiteral("SecondPage"), second, &viewModel);

    ASSERT_EQ(host->Shown().size(), 2u);
    QObject* page = host->Shown().back();
    EXPECT_EQ(CurrentItem(), page);
    EXPECT_EQ(page->property("vm").value<QObject*>(), &viewModel);
    EXPECT_EQ(page->property("shownName").toString(), QStringLiteral("the view model"));
    EXPECT_EQ(QQmlEngine::objectOwnership(&viewModel), QQmlEngine::CppOwnership);

    host->RemoveTop();
    EXPECT_EQ(CurrentItem(), host->Shown().front());
}

TEST_F(QmlPageHostTest, PopupOpensOverThePageAndClosesOnRemoval)
{
    host->Show(QStringLiteral("FirstPage"), Write(QStringLiteral("FirstPage.qml"), PageQml), nullptr);
    const PageRegistration popup = Write(QStringLiteral("ErrorPopup.qml"), R"(import QtQuick
import QtQuick.Controls
Popup { property var vm; modal: true })", PageKind::Popup);

    host->Show(QStringLiteral("ErrorPopup"), popup, nullptr);
    QObject* shownPopup = host->Shown().back();
    EXPECT_TRUE(shownPopup->property("opened").toBool() || shownPopup->property("visible").toBool());
    EXPECT_EQ(CurrentItem(), host->Shown().front());

    host->RemoveTop();
    EXPECT_FALSE(shownPopup->property("visible").toBool());
}

TEST_F(QmlPageHostTest, PagesThatCannotBeShownFailWithTheReasonAndLeaveNothingBehind)
{
    struct Case
    {
        const char* name;
        QByteArray qml;
        PageKind kind;
        const char* reason;
    };
    const Case cases[] = {
        {"BrokenPage", "import QtQuick\nItem { width: }", PageKind::Page, "Failed to load page BrokenPage"},
        {"NotAnItem", "import QtQml\nQtObject {}", PageKind::Page, "The page NotAnItem is not an Item."},
        {"PageAsPopup", PageQml, PageKind::Popup, "The popup page PageAsPopup is not a Popup."},
    };
    for (const Case& c : cases) {
        const PageRegistration page = Write(QString::fromLatin1(c.name) + QStringLiteral(".qml"), c.qml, c.kind);
        try {
            host->Show(QString::fromLatin1(c.name), page, nullptr);
            ADD_FAILURE() << c.name << " was shown";
        } catch (const std::exception& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QLatin1String(c.reason))) << error.what();
        }
        EXPECT_TRUE(host->Shown().empty()) << c.name;
    }
    const PageRegistration missing{QUrl::fromLocalFile(folder.filePath(QStringLiteral("Missing.qml"))), {}, PageKind::Page};
    EXPECT_ANY_THROW(host->Show(QStringLiteral("Missing"), missing, nullptr));
    EXPECT_EQ(CurrentItem(), nullptr);
}

} // namespace
} // namespace Ostrel_ServiceApp::Desktop::Navigation
