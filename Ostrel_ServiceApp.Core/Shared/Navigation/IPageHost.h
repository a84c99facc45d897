#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Navigation/PageRegistration.h"

#include <QObject>
#include <QString>

namespace Ostrel_ServiceApp::Core::Shared::Navigation {

//! Where the navigator's pages appear: the window's page stack and its popup layer, and the
//! window's banner for toasts. The head implements it over QML; tests record the calls. UI thread
//! only.
class IPageHost
{
public:
    virtual ~IPageHost() = default;

    //! Creates the page of `registration` bound to `viewModel` (may be null) and shows it on top
    //! (a popup is opened over the current page). Throws when the page cannot be created; then
    //! nothing is shown.
    virtual void Show(const QString& name, const PageRegistration& registration, QObject* viewModel) = 0;
    //! Removes the top page or closes the top popup, and releases it.
    virtual void RemoveTop() = 0;
    //! Shows a short message over the page and its popups for a few seconds, the header above
    //! the text, and goes on at once; messages that come while one shows appear beside it.
    virtual void ShowToast(const QString& header, const QString& body) = 0;

protected:
    IPageHost() = default;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Navigation
