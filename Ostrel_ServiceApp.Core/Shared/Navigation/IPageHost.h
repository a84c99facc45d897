#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Navigation/PageRegistration.h"

#include <QObject>
#include <QString>

namespace Ostrel_ServiceApp::Core::Shared::Navigation {

//! Where the navigator's pages appear: the window's page stack and its popup layer. The head
//! implements it over QML; tests record the calls. UI thread only.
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

protected:
    IPageHost() = default;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Navigation
