/*
 * Runs the desktop application inside the test process against a local reference server and
 * operates it through mouse and key events sent to its window. SetUp starts the seeded server,
 * points the application at it, loads the QML window and builds the App; StartAtSignIn, SignIn and
 * SynchroniseFromSyncPage then have to follow in that order. The input helpers share one path:
 * find an item by its objectName in the visual tree, wait until it can be used, click its centre
 * and let the event loop run. TearDown takes the parts down before the next test builds its own.
 */
#include "tests/Ostrel_ServiceApp.EndToEnd/support/EndToEndTest.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ImageViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Configuration/ServerUrlOverride.h"
#include "Ostrel_ServiceApp.Core/Shared/Localization/Localize.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IAuthService.h"
#include "Ostrel_ServiceApp.Core/Sync/Presentation/SyncViewModel.h"
#include "Ostrel_ServiceApp.Desktop/DesktopInitializer.h"
#include "Ostrel_ServiceApp.Desktop/Services/ChecklistImageProvider.h"
#include "Ostrel_ServiceApp.Desktop/Services/FileDialogMediaPicker.h"
#include "Ostrel_ServiceApp.Desktop/Services/LocalCrashReporter.h"

#include "tests/Ostrel_ServiceApp.Core/support/SpinUntil.h"
#include "tests/support/AsyncTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QTest>

#include <functional>

namespace Ostrel_ServiceApp::EndToEnd {

using Testing::SpinUntil;

namespace {

// Depth first through the item tree (pages on the stack and popups in the overlay alike).
void Collect(QQuickItem* item, const QString& objectName, std::vector<QQuickItem*>& found)
{
    // The item itself is tested before its children, and hidden items are collected too; Find does
    // the choosing.
    if (item->objectName() == objectName)
        found.push_back(item);
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        Collect(child, objectName, found);
}

// The first item below root for which the predicate holds.
QQuickItem* FirstBelow(QQuickItem* root, const std::function<bool(QQuickItem*)>& predicate)
{
    // The root counts as a candidate itself. Hidden branches are searched as well, so a predicate
    // that needs a visible item has to ask for it.
    if (predicate(root))
        return root;
    const QList<QQuickItem*> children = root->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = FirstBelow(child, predicate))
            return found;
    }
    return nullptr;
}

} // namespace

void EndToEndTest::SetUp()
{
    // Skipping leaves SetUp at once, but GoogleTest still calls TearDown, which therefore has to
    // cope with an app and a pageHost that were not created.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "No session bus: run the tests through scripts/test.sh, which starts the Secret Service";
    ASSERT_TRUE(root.isValid());
    server.LoadSeedFile(QStringLiteral(REFERENCE_SERVER_DEMO_SEED));
    server.Start();
    // Set before the App is built, so that it finds the test server's address from the start. The
    // override is global and would outlast this test, which is why TearDown clears it.
    Core::Shared::Configuration::ServerUrlOverride::Set(server.BaseUrl());

    // Created before the QML is loaded, so that the texts of the pages are already translated. The
    // settings file lies in the test's own folder, so the user's settings have no influence.
    qtLanguage = std::make_unique<Desktop::Services::QtTranslations>(
        Core::Shared::Localization::Localize(std::make_shared<QSettings>(root.filePath(QStringLiteral("settings.ini")),
                                                                         QSettings::IniFormat))
            .GetCurrentCultureInfo());
    // The engine takes ownership of the provider, hence the plain new. It is registered before
    // loading so that image addresses with its name can be resolved.
    engine.addImageProvider(QString::fromLatin1(Core::Checklist::Presentation::Image::ImageViewModel::ProviderName),
                            new Desktop::Services::ChecklistImageProvider());
    engine.load(QUrl::fromLocalFile(QStringLiteral(OSTREL_MAIN_QML)));
    // A QML error shows itself here: load() returns nothing, and the list of root objects stays
    // empty.
    ASSERT_FALSE(engine.rootObjects().isEmpty());
    window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    pageHost = std::make_shared<Desktop::Navigation::QmlPageHost>(&engine, window);
    const Desktop::Services::LocalFolders folders(root.path());
    auto settings = std::make_shared<QSettings>(root.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    auto platform = std::make_shared<Desktop::DesktopInitializer>(
        folders, pageHost,
        std::make_shared<Desktop::Services::LocalCrashReporter>(Desktop::Services::CrashReportingOptions::FromSettings(*settings)),
        // The pages reach the colours as the singleton AppResources of their module, as in the head.
        std::function<void(const QVariantMap&)>(),
        settings, std::make_shared<Desktop::Services::FileDialogMediaPicker>(&engine, window));
    // Only built here; StartAtSignIn starts it, so a test can prepare files first.
    app = std::make_unique<Core::App>(platform);
}

void EndToEndTest::TearDown()
{
    // Logging out needs the App's services and is waited for, so it comes first. The pages are
    // cleared next, before the App with the view models they show is destroyed.
    if (app) {
        QCoro::Task<> loggingOut = app->AuthService()->Logout();
        Lumivast::Testing::WaitFor(std::move(loggingOut));
    }
    if (pageHost)
        pageHost->Clear();
    app.reset();
    qtLanguage.reset();
    Core::Shared::Configuration::ServerUrlOverride::Set(std::nullopt);
}

QObject* EndToEndTest::CurrentPage() const
{
    // Searched anew on each call by objectName; without a stack or a current page the result is
    // null, which Shows treats as not showing.
    auto* stack = window->findChild<QObject*>(QStringLiteral("pageStack"));
    return stack ? stack->property("currentItem").value<QObject*>() : nullptr;
}

bool EndToEndTest::Shows(const char* objectName) const
{
    QObject* page = CurrentPage();
    return page && page->objectName() == QLatin1String(objectName);
}

QQuickItem* EndToEndTest::Find(const QString& objectName) const
{
    std::vector<QQuickItem*> found;
    Collect(window->contentItem(), objectName, found);
    // Pages lower on the stack stay in the tree, so a name can occur several times and the visible
    // item wins. If none is visible the first hidden one is returned, so a result alone does not
    // mean that the item is on screen.
    for (QQuickItem* item : found) {
        if (item->isVisible())
            return item;
    }
    return found.empty() ? nullptr : found.front();
}

QQuickItem* EndToEndTest::FindBelow(QQuickItem* root, const QString& objectName)
{
    // Null is accepted so that a RowOf or Find can be passed in directly and polled until it
    // succeeds.
    if (!root)
        return nullptr;
    return FirstBelow(root, [&](QQuickItem* item) { return item->objectName() == objectName && item->isVisible(); });
}

QQuickItem* EndToEndTest::WaitFor(const QString& objectName, int timeoutMs) const
{
    QQuickItem* item = nullptr;
    auto* stack = window->findChild<QObject*>(QStringLiteral("pageStack"));
    // An item counts as ready when no page is moving and it is visible, enabled and has a size; a
    // click at the centre of an item without a size would miss it.
    SpinUntil([&] {
        // Items move while the page stack slides a page in.
        if (stack && stack->property("busy").toBool())
            return false;
        item = Find(objectName);
        return item && item->isVisible() && item->isEnabled() && item->width() > 0 && item->height() > 0;
    }, timeoutMs);
    // Find may have returned a hidden or disabled item in the last poll before the time ran out;
    // such an item becomes null here, so callers need only one check.
    return item && item->isVisible() && item->isEnabled() ? item : nullptr;
}

QQuickItem* EndToEndTest::RowOf(QQuickItem* listView, int row)
{
    QQuickItem* item = nullptr;
    // itemAtIndex is a method of the QML ListView. It gives null for a row that has no delegate at
    // the moment, such as one scrolled far out of view.
    if (listView)
        QMetaObject::invokeMethod(listView, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, row));
    return item;
}

int EndToEndTest::RowCount(QQuickItem* listView)
{
    // -1 keeps a missing list apart from an empty one, which gives 0.
    return listView ? listView->property("count").toInt() : -1;
}

QPoint EndToEndTest::CentreOf(const QQuickItem* item)
{
    // Mouse events take window coordinates: an item of 100 by 40 at (10, 20) in the scene is
    // clicked at (60, 40).
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void EndToEndTest::Tap(QQuickItem* item)
{
    ASSERT_NE(item, nullptr);
    // The click goes to the window and not to the item, so whatever lies on top at that point
    // receives it, as with a real user. The wait after it lets handlers and bindings run.
    QTest::mouseClick(window, Qt::LeftButton, {}, CentreOf(item));
    QTest::qWait(50);
}

void EndToEndTest::Tap(const QString& objectName)
{
    QQuickItem* item = WaitFor(objectName);
    ASSERT_NE(item, nullptr) << objectName.toStdString() << " is not on screen";
    Tap(item);
}

void EndToEndTest::TapText(const QString& text)
{
    QQuickItem* button = nullptr;
    SpinUntil([&] {
        button = FirstBelow(window->contentItem(), [&](QQuickItem* item) {
            // List and menu entries derived from AbstractButton match too, which is how Choose
            // picks its options. The text has to be equal in full, and the first match in tree
            // order is taken.
            return item->inherits("QQuickAbstractButton") && item->isVisible() && item->isEnabled()
                && item->property("text").toString() == text;
        });
        return button != nullptr;
    }, 10000);
    ASSERT_NE(button, nullptr) << "no button shows " << text.toStdString();
    Tap(button);
}

void EndToEndTest::TypeInto(const QString& objectName, const QString& text)
{
    QQuickItem* field = WaitFor(objectName);
    ASSERT_NE(field, nullptr) << objectName.toStdString() << " is not on screen";
    // The tap gives the field the focus; key events go to the window and reach whichever item has
    // it.
    Tap(field);
    Type(text);
}

void EndToEndTest::Enter(const QString& objectName, const QString& text)
{
    TypeInto(objectName, text);
    QTest::keyClick(window, Qt::Key_Return);
    QTest::qWait(50);
}

void EndToEndTest::EnterInGrid(const QString& gridName, int row, int column, const QString& text)
{
    QQuickItem* grid = WaitFor(gridName);
    ASSERT_NE(grid, nullptr) << gridName.toStdString() << " is not on screen";
    // The grid lays its cells out after its model arrives.
    QQuickItem* cell = nullptr;
    ASSERT_TRUE(SpinUntil([&] {
        // Row and column count from zero, so the second column of the first row is cell_0_1.
        cell = FindBelow(grid, QStringLiteral("cell_%1_%2").arg(row).arg(column));
        return cell && cell->width() > 0 && cell->height() > 0;
    }, 5000)) << "no cell " << row << "," << column << " in " << gridName.toStdString();
    Tap(cell);
    QQuickItem* editor = nullptr;
    // Typing starts only when the editor has the focus; earlier keys would go to another item and
    // be lost to the cell.
    ASSERT_TRUE(SpinUntil([&] {
        editor = FindBelow(grid, QStringLiteral("gridEditor"));
        return editor && editor->hasActiveFocus();
    }, 5000)) << "the cell " << row << "," << column << " opens no editor";
    Type(text);
    QTest::keyClick(window, Qt::Key_Return);
    QTest::qWait(50);
}

void EndToEndTest::Choose(const QString& objectName, const QString& option)
{
    QQuickItem* box = WaitFor(objectName);
    ASSERT_NE(box, nullptr) << objectName.toStdString() << " is not on screen";
    // The arrow at the right end opens the list, also of a box one can type into.
    const QPoint arrow = box->mapToScene(QPointF(box->width() - 12, box->height() / 2)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, {}, arrow);
    QTest::qWait(100);
    TapText(option);
}

void EndToEndTest::Type(const QString& text)
{
    // Key by key as a keyboard sends them, umlauts and all.
    for (const QChar ch : text) {
        // "k" takes the short way, "ü" (U+00FC) is sent as an event that carries the text without
        // a known key. The loop goes by UTF-16 units, so a character beyond U+FFFF would arrive as
        // two halves.
        if (ch.unicode() < 0x80)
            QTest::keyClick(window, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    QTest::qWait(20);
}

void EndToEndTest::Shot(const QString& name)
{
    // A page that slides in is pictured once it has arrived.
    auto* stack = window->findChild<QObject*>(QStringLiteral("pageStack"));
    // The result is not checked: after five seconds the picture is taken anyway, since it can show
    // why a page is stuck.
    SpinUntil([&] { return !stack || !stack->property("busy").toBool(); }, 5000);
    QTest::qWait(150);
    const QString folder = QStringLiteral(OSTREL_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grabWindow().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

QString EndToEndTest::WritePhoto(const QString& fileName, const QColor& colour)
{
    const QDir folder(root.filePath(QStringLiteral("Bilder")));
    EXPECT_TRUE(folder.mkpath(QStringLiteral(".")));
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = folder.filePath(fileName);
    // The format is given outright, so the content is JPEG whatever the file name ends in.
    EXPECT_TRUE(picture.save(path, "JPG")) << path.toStdString();
    return path;
}

void EndToEndTest::PickInFileDialog(const QString& filePath)
{
    const QFileInfo file(filePath);
    QQuickItem* list = WaitFor(QStringLiteral("fileDialogListView"));
    ASSERT_NE(list, nullptr) << "the file dialog does not open";
    QQuickItem* popupItem = list;
    // The list is only part of the dialog. Going up to the popup's item and then to its QObject
    // parent leads to the dialog object, which has the properties used below.
    while (popupItem && !popupItem->inherits("QQuickPopupItem"))
        popupItem = popupItem->parentItem();
    ASSERT_NE(popupItem, nullptr);
    QObject* dialog = popupItem->parent();
    // Rows move while the dialog's opening transition runs.
    ASSERT_TRUE(SpinUntil([&] { return dialog->property("opened").toBool(); }, 5000));
    // Sets the folder directly instead of clicking through directories. setProperty returns false
    // when the dialog declares no such property, so a renamed one is noticed here.
    ASSERT_TRUE(dialog->setProperty("currentFolder", QUrl::fromLocalFile(file.absolutePath())));

    QQuickItem* fileRow = nullptr;
    ASSERT_TRUE(SpinUntil([&] {
        // The folder is read in the background, so the row is polled for. Delegates are told apart
        // by their fileName, as only the start of their objectName is fixed.
        fileRow = FirstBelow(list, [&](QQuickItem* item) {
            return item->objectName().startsWith(QLatin1String("fileDialogDelegate"))
                && item->property("fileName").toString() == file.fileName();
        });
        return fileRow != nullptr && fileRow->isVisible();
    }, 10000)) << file.fileName().toStdString() << " is not listed";
    // Scrolled into view, as a user would before tapping it.
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, fileRow->property("index").toInt()), Q_ARG(int, 4));
    QTest::qWait(50);
    Tap(fileRow);
    // The button's text in the application's language ("Öffnen").
    const QString openText = QCoreApplication::translate("QPlatformTheme", "Open");
    QQuickItem* open = FirstBelow(popupItem, [&openText](QQuickItem* item) {
        return item->inherits("QQuickAbstractButton") && item->property("text").toString().remove(QLatin1Char('&'))
                                                              == openText;
    });
    ASSERT_NE(open, nullptr) << "the file dialog has no Open button";
    // The button becomes usable once the tapped row is taken as the selection.
    ASSERT_TRUE(SpinUntil([&] { return open->isEnabled(); }, 5000));
    Tap(open);
}

void EndToEndTest::StartAtSignIn()
{
    app->Start();
    // The window has to be exposed before clicks and screenshots can work on it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(SpinUntil([&] { return Shows("loginPage"); }, 30000));
}

void EndToEndTest::SignIn()
{
    TypeInto(QStringLiteral("emailField"), QString::fromLatin1(TechnicianEmail));
    TypeInto(QStringLiteral("passwordField"), QString::fromLatin1(TechnicianPassword));
    Tap(QStringLiteral("loginButton"));
    // Reaching the sync page is the proof of a successful sign-in; a refusal shows as a timeout
    // that names the page still open.
    ASSERT_TRUE(SpinUntil([&] { return Shows("syncPage"); }, 30000))
        << "still on " << CurrentPage()->objectName().toStdString();
}

void EndToEndTest::SynchroniseFromSyncPage()
{
    const auto& sync = app->GetSyncViewModel();
    // Find and not WaitFor, because the button may still be disabled at this point.
    QQuickItem* start = Find(QStringLiteral("startButton"));
    ASSERT_NE(start, nullptr);
    // The gate opens once the server's reachability has been probed.
    ASSERT_TRUE(SpinUntil([&] {
        // A click on the closed gate changes nothing, so the next poll clicks again. Once a run is
        // going or has left a message there are no further clicks, which prevents a second run.
        if (sync->Errors()->Count() == 0 && !sync->IsSyncRunning()) {
            QTest::mouseClick(window, Qt::LeftButton, {}, CentreOf(start));
            QTest::qWait(100);
        }
        // A message alone is not enough, the run has to be over too. Success also leaves a
        // message, so the caller has to check HasErrors() to learn how it ended.
        return sync->Errors()->Count() > 0 && !sync->IsSyncRunning();
    }, 60000));
}

} // namespace Ostrel_ServiceApp::EndToEnd
