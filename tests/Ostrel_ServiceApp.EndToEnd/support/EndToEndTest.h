#pragma once

#include "Ostrel_ServiceApp.Core/App.h"
#include "Ostrel_ServiceApp.Desktop/Navigation/QmlPageHost.h"
#include "Ostrel_ServiceApp.Desktop/Services/QtTranslations.h"

#include "tools/ReferenceServer/Server.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QColor>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace Ostrel_ServiceApp::EndToEnd {

//! The whole application as the head starts it (window, page host, image provider, platform
//! services with the file dialog photo picker, the application class), against the reference
//! server with the demo data on loopback, with its folders and settings in a temporary folder and
//! the session's Secret Service. The helpers drive the window as a user does: they find items by
//! their objectName anywhere on screen (pages and popups), tap their centre and type keys.
class EndToEndTest : public ::testing::Test
{
protected:
    static constexpr const char* TechnicianEmail = "technician@example.com";
    static constexpr const char* TechnicianPassword = "demo-technician";

    void SetUp() override;
    void TearDown() override;

    //! The page on top of the window's page stack.
    [[nodiscard]] QObject* CurrentPage() const;
    //! Whether the page on top has this objectName.
    [[nodiscard]] bool Shows(const char* objectName) const;
    //! The item with this objectName anywhere in the window (a shown one before a hidden one).
    [[nodiscard]] QQuickItem* Find(const QString& objectName) const;
    //! Waits until the item is on screen and enabled; null after the timeout.
    QQuickItem* WaitFor(const QString& objectName, int timeoutMs = 10000) const;

    //! The delegate a ListView shows for this row (null when it has none).
    [[nodiscard]] static QQuickItem* RowOf(QQuickItem* listView, int row);
    //! How many rows a ListView shows.
    [[nodiscard]] static int RowCount(QQuickItem* listView);

    //! A tap at the item's centre.
    void Tap(QQuickItem* item);
    //! The shown item with this objectName below root (null when there is none).
    [[nodiscard]] static QQuickItem* FindBelow(QQuickItem* root, const QString& objectName);
    //! Waits for the item, then taps it (a test failure when it does not appear).
    void Tap(const QString& objectName);
    //! Taps the button (or list row, menu entry) on screen that shows this text.
    void TapText(const QString& text);
    //! Taps the field and types the text key by key.
    void TypeInto(const QString& objectName, const QString& text);
    //! Types into the field and presses the return key, which hands the value over.
    void Enter(const QString& objectName, const QString& text);
    //! Taps the cell of the data grid, types into its editor and presses the return key.
    void EnterInGrid(const QString& gridName, int row, int column, const QString& text);
    //! Opens the list box with its arrow and taps the option.
    void Choose(const QString& objectName, const QString& option);
    //! Types key by key into whatever has the focus.
    void Type(const QString& text);
    //! A picture of the window in the screenshot folder under this name.
    void Shot(const QString& name);

    //! A JPEG picture of one colour in the folder "Bilder" of the temporary folder; its path.
    QString WritePhoto(const QString& fileName, const QColor& colour);
    //! Answers the photo picker's file dialog as a user does: moves it to the file's folder (as
    //! typing the folder into its location bar would), taps the file and then "Open".
    void PickInFileDialog(const QString& filePath);

    //! Starts the application and waits for the sign-in page.
    void StartAtSignIn();
    //! The technician's credentials into the sign-in page, the sign-in tap: ends on the sync page.
    void SignIn();
    //! Taps the sync page's start button until the synchronisation has run and reported.
    void SynchroniseFromSyncPage();

    [[nodiscard]] static QPoint CentreOf(const QQuickItem* item);

    QTemporaryDir root;
    ReferenceServer::Server server;
    //! Qt's texts and formats in the application's language, as the head applies it at start-up.
    std::unique_ptr<Desktop::Services::QtTranslations> qtLanguage;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    std::shared_ptr<Desktop::Navigation::QmlPageHost> pageHost;
    std::unique_ptr<Core::App> app;
};

} // namespace Ostrel_ServiceApp::EndToEnd
