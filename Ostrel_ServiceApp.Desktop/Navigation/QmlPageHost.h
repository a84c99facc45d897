#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Navigation/IPageHost.h"

#include <QPointer>

#include <vector>

class QQmlEngine;
class QQuickWindow;

namespace Ostrel_ServiceApp::Desktop::Navigation {

//! Shows the navigator's pages in the main window (Main.qml): a page is created from its QML
//! file with the view model as its `vm` property and pushed onto the window's StackView through
//! the window's `pushPage`; a popup page (a QML Popup) is parented to the window and opened.
//! The host owns what it created and deletes a page once it is removed. A QML file that does not
//! load, or whose root is neither an Item (page) nor a Popup (popup page), is an
//! InvalidOperationException naming the page and the QML errors. UI thread only.
class QmlPageHost final : public Core::Shared::Navigation::IPageHost
{
public:
    QmlPageHost(QQmlEngine* engine, QQuickWindow* window);
    ~QmlPageHost() override;

    void Show(const QString& name, const Core::Shared::Navigation::PageRegistration& registration,
              QObject* viewModel) override;
    void RemoveTop() override;
    //! Through the window's `showToast`: its banner over the page and the popups. A window
    //! without that function is logged, not thrown: the toast reports a failure already.
    void ShowToast(const QString& header, const QString& body) override;

    //! Deletes every page still shown (before the view models and the engine go at exit).
    void Clear();

    //! The pages and popups shown, bottom first.
    [[nodiscard]] std::vector<QObject*> Shown() const;

private:
    struct ShownPage
    {
        QPointer<QObject> Object;
        bool IsPopup = false;
    };

    QQmlEngine* const _engine;
    QQuickWindow* const _window;
    std::vector<ShownPage> _shown;
};

} // namespace Ostrel_ServiceApp::Desktop::Navigation
