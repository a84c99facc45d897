/*
 * Runs the page host against the application's real main window. The fixture loads the window and
 * writes small QML files into a temporary folder; the tests show and remove them through the host
 * and compare its Shown() list with the current item of the window's page stack. The last test
 * connects the host to the platform's toast service and searches the window's item tree for the
 * banners.
 */
#include "Ostrel_ServiceApp.Desktop/Navigation/QmlPageHost.h"

#include "Ostrel_ServiceApp.Core/PlatformServices.h"
#include "Ostrel_ServiceApp.Desktop/DesktopInitializer.h"

#include "tests/Ostrel_ServiceApp.Core/support/SpinUntil.h"
#include "tests/Ostrel_ServiceApp.Desktop/Fakes/RecordingCrashReporter.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/GuiTestApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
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
    // The steps depend on each other: the host needs the loaded window, and the window is the
    // engine's first root object. A failed ASSERT here also keeps the test body from running, so
    // the tests can use window and host without checking them.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        engine.load(QUrl::fromLocalFile(QStringLiteral(OSTREL_MAIN_QML)));
        ASSERT_FALSE(engine.rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        ASSERT_NE(window, nullptr);
        host = std::make_unique<QmlPageHost>(&engine, window);
    }
    // Drops the host while the engine and the window are still alive, because it was given plain
    // pointers to both. The member order gives the same sequence, as host is declared last.
    void TearDown() override { host.reset(); }

    // Writes the QML and returns the registration that points to it. The file is closed when out
    // goes out of scope, so the content is on disk before the caller passes the registration to
    // the host. The check is an EXPECT because ASSERT can't be used in a function that returns a
    // value.
    PageRegistration Write(const QString& file, const QByteArray& qml, PageKind kind = PageKind::Page)
    {
        QFile out(folder.filePath(file));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(qml);
        return {QUrl::fromLocalFile(out.fileName()), {}, kind};
    }

    // Reads the stack through its object name and the property system, so no C++ type of the stack
    // is needed. Null means that no such stack was found or that it has no current item.
    QObject* CurrentItem() const
    {
        auto* stack = window->findChild<QObject*>(QStringLiteral("pageStack"));
        return stack ? stack->property("currentItem").value<QObject*>() : nullptr;
    }

    // Declared before the engine and so destroyed after it: the page files outlast everything that
    // loads them.
    QTemporaryDir folder;
    QQmlApplicationEngine engine;
    // Belongs to the engine, which deletes its root objects; the fixture must not delete it.
    QQuickWindow* window = nullptr;
    std::unique_ptr<QmlPageHost> host;
};

// A minimal page. shownName is bound to vm, so it's empty without a view model and takes the view
// model's objectName once vm is set, which shows that bindings in the page see the object.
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
    // The view model lives on this test's stack. Under JavaScript ownership the engine's garbage
    // collector could try to delete it.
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
    // A popup counts as opened only when its enter transition has ended, but it's visible from the
    // start of it. Either state is accepted, so the check doesn't depend on the transition's
    // timing.
    EXPECT_TRUE(shownPopup->property("opened").toBool() || shownPopup->property("visible").toBool());
    // A popup isn't pushed on the stack: the host lists it last, while the page below stays the
    // current item.
    EXPECT_EQ(CurrentItem(), host->Shown().front());

    host->RemoveTop();
    // Reads the popup after its removal, so RemoveTop() must hide it without destroying it at
    // once.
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
    // The cases fail at different stages: the first file doesn't compile, the second has a root
    // object that isn't an Item, and the third is a valid page registered as a popup.
    const Case cases[] = {
        {"BrokenPage", "import QtQuick\nItem { width: }", PageKind::Page, "Failed to load page BrokenPage"},
        {"NotAnItem", "import QtQml\nQtObject {}", PageKind::Page, "The page NotAnItem is not an Item."},
        {"PageAsPopup", PageQml, PageKind::Popup, "The popup page PageAsPopup is not a Popup."},
    };
    for (const Case& c : cases) {
        const PageRegistration page = Write(QString::fromLatin1(c.name) + QStringLiteral(".qml"), c.qml, c.kind);
        try {
            host->Show(QString::fromLatin1(c.name), page, nullptr);
            // Reached when Show() didn't throw. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.name << " was shown";
        } catch (const std::exception& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QLatin1String(c.reason))) << error.what();
        }
        // The cases share one host, so a leftover from one would also spoil the next.
        EXPECT_TRUE(host->Shown().empty()) << c.name;
    }
    const PageRegistration missing{QUrl::fromLocalFile(folder.filePath(QStringLiteral("Missing.qml"))), {}, PageKind::Page};
    EXPECT_ANY_THROW(host->Show(QStringLiteral("Missing"), missing, nullptr));
    EXPECT_EQ(CurrentItem(), nullptr);
}

// The shown items with this objectName below root, in the item tree (popups and the overlay too).
void CollectShown(QQuickItem* root, const QString& objectName, QList<QQuickItem*>& found)
{
    for (QQuickItem* child : root->childItems()) {
        // A hidden item is skipped with its whole subtree, since its children can't be seen
        // either.
        if (!child->isVisible())
            continue;
        if (child->objectName() == objectName)
            found.append(child);
        // The search goes on below a match too. Results come parent first and siblings in
        // childItems() order, and the toast test relies on that order when it compares the texts.
        CollectShown(child, objectName, found);
    }
}

// Every toast of the platform's toast service shows in the window as well as on the desktop:
// over the page, with its header above its text, one banner per toast, gone after its time.
TEST_F(QmlPageHostTest, EveryToastShowsInTheWindowOverThePageForAWhile)
{
    host->Show(QStringLiteral("FirstPage"), Write(QStringLiteral("FirstPage.qml"), R"(import QtQuick
Rectangle { property var vm; color: "#f0f0f0" })"), nullptr);
    // The page host of the window is the platform's: the toast service reaches it as in the head.
    const std::shared_ptr<QmlPageHost> windowHost(host.get(), [](QmlPageHost*) {});
    auto settings = std::make_shared<QSettings>(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    // windowHost has a deleter that does nothing, because the fixture's unique_ptr owns the host.
    // The platform is a local of this test and is gone before TearDown() resets the host. Its data
    // and settings go to the temporary folder, away from the user's own.
    DesktopInitializer platform(Services::LocalFolders(folder.filePath(QStringLiteral("data"))), windowHost,
                                std::make_shared<Testing::RecordingCrashReporter>(), {}, settings);
    Core::PlatformServices registry;
    platform.RegisterTypes(registry);
    ASSERT_NE(registry.ToastService, nullptr);
    window->resize(1366, 768);
    window->show();
    ASSERT_TRUE(Testing::SpinUntil([this] { return window->isExposed(); }));

    Lumivast::Testing::WaitFor(registry.ToastService->ShowSimpleToast(
        QStringLiteral("Fehler"), QStringLiteral("Die Kokille konnte nicht gespeichert werden: disk I/O error")));
    Lumivast::Testing::WaitFor(registry.ToastService->ShowSimpleToast(
        QStringLiteral("Fehler"), QStringLiteral("Der Bericht kann nicht geöffnet werden.")));
    // The condition is never true, so this spins for the full time limit; the result is ignored on
    // purpose.
    Testing::SpinUntil([] { return false; }, 100); // the banner's layout
    QList<QQuickItem*> toasts;
    CollectShown(window->contentItem(), QStringLiteral("toast"), toasts);
    ASSERT_EQ(toasts.size(), 2);
    QStringList shown;
    for (QQuickItem* toast : toasts) {
        QList<QQuickItem*> header, body;
        CollectShown(toast, QStringLiteral("toastHeader"), header);
        CollectShown(toast, QStringLiteral("toastBody"), body);
        // These must be ASSERTs, as the next lines index the first element of both lists.
        ASSERT_EQ(header.size(), 1);
        ASSERT_EQ(body.size(), 1);
        shown << header[0]->property("text").toString() + u'|' + body[0]->property("text").toString();
        // Inside the window and drawn over the page: the topmost item at its centre is its own.
        const QRectF inWindow = toast->mapRectToScene(QRectF(0, 0, toast->width(), toast->height()));
        EXPECT_TRUE(QRectF(0, 0, window->width(), window->height()).contains(inWindow))
            << inWindow.x() << "," << inWindow.y() << " " << inWindow.width() << "x" << inWindow.height();
        // childAt() looks at direct children of the content item, so it may return a container
        // that holds the toast rather than the toast itself. Both are accepted; the page at this
        // point would mean that the banner lies beneath it.
        const QPointF centre = inWindow.center();
        QQuickItem* top = window->contentItem()->childAt(centre.x(), centre.y());
        ASSERT_NE(top, nullptr);
        EXPECT_TRUE(top == toast || top->isAncestorOf(toast)) << top->metaObject()->className();
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Fehler|Die Kokille konnte nicht gespeichert werden: disk I/O error"),
                                  QStringLiteral("Fehler|Der Bericht kann nicht geöffnet werden.")}));
#ifdef OSTREL_SCREENSHOT_DIR
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        window->resize(size);
        Testing::SpinUntil([] { return false; }, 100);
        // Saving an image doesn't create missing folders.
        QDir().mkpath(QStringLiteral(OSTREL_SCREENSHOT_DIR));
        EXPECT_TRUE(window->grabWindow().save(QDir(QStringLiteral(OSTREL_SCREENSHOT_DIR))
                                                  .filePath(QStringLiteral("toast-%1x%2.png").arg(size.width()).arg(size.height()))));
    }
#endif

    // They go after a few seconds by themselves.
    EXPECT_TRUE(Testing::SpinUntil(
        [&] {
            // A new list for each poll: CollectShown() appends, so a shared list would stay filled
            // after the toasts had gone.
            QList<QQuickItem*> left;
            CollectShown(window->contentItem(), QStringLiteral("toast"), left);
            return left.isEmpty();
        },
        20000));
}

} // namespace
} // namespace Ostrel_ServiceApp::Desktop::Navigation
