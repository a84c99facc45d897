#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Navigation/PageRegistration.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Navigation {

//! The pages the navigator can show, keyed by page name ("LoginPage", "SyncPage", ...).
//!
//! How a page registers: put its QML file beside its view model below Ostrel_ServiceApp.Core/ (every
//! .qml file there is part of the QML module Ostrel_ServiceApp.Core, no CMake edit needed), then add
//! one line in the application class (Ostrel_ServiceApp.Core/App.cpp, RegisterTypes, at the page's
//! place in the registration order):
//!     _pages->Register("LoginPage", {App::PageUrl("Login/Presentation/LoginPage.qml"),
//!                                    [this] { return std::make_shared<LoginViewModel>(...); }});
//! A factory that makes a new object gives every navigation its own view model; one that returns
//! a member of the application class gives every visit the same one. A popup page adds
//! PageKind::Popup and has a QML Popup as its root. The page declares `property var vm` (or a
//! typed `vm` property); the navigator sets it to the factory's object before the page completes,
//! and calls OnNavigatedTo/OnNavigatedFrom of a ViewModelBase.
//! A name registered twice keeps the later registration.
class PageRegistry
{
public:
    //! Throws ArgumentException for an empty name or an invalid source.
    void Register(const QString& name, PageRegistration registration);

    [[nodiscard]] bool Contains(const QString& name) const { return _pages.contains(name); }
    [[nodiscard]] std::optional<PageRegistration> Find(const QString& name) const;
    //! The registered names in registration order.
    [[nodiscard]] const QStringList& Names() const noexcept { return _order; }

private:
    QHash<QString, PageRegistration> _pages;
    QStringList _order;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Navigation
