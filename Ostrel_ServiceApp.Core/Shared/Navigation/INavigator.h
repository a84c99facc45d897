#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Navigation/NavigationResult.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>

namespace Ostrel_ServiceApp::Core::Shared::Navigation {

//! Navigation by page name, relative to the current page. A navigation never throws: every
//! failure (no page of that name, a view model or page that cannot be made) comes back in the
//! result. A popup page is opened by navigating to its name and closed by going back. Used on
//! the UI thread only; view models reach the navigator, never QML objects.
class INavigator
{
public:
    virtual ~INavigator() = default;

    //! Shows the page registered under `name` on top of the current one and hands `parameters`
    //! to its view model's OnNavigatedTo.
    [[nodiscard]] virtual QCoro::Task<NavigationResult> NavigateAsync(QString name, QVariantMap parameters = {}) = 0;
    //! Removes the top page (or closes the open popup) and hands `parameters` to the view model
    //! of the page below. Fails when there is nothing to go back to.
    [[nodiscard]] virtual QCoro::Task<NavigationResult> GoBackAsync(QVariantMap parameters = {}) = 0;
    [[nodiscard]] virtual bool CanGoBack() const = 0;
    //! The name of the page or popup on top; empty before the first navigation.
    [[nodiscard]] virtual QString CurrentPage() const = 0;

protected:
    INavigator() = default;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Navigation
