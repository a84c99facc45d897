#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Navigation/PageKind.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Navigation {

//! One entry of the page registry: the page's QML component and where its view model comes from.
//! The factory decides the view model's lifetime: one that hands out an object it keeps gives
//! every visit the same view model (the long-lived ones of the composition root); one that makes
//! a new object gives each navigation its own.
struct PageRegistration
{
    using ViewModelFactory = std::function<std::shared_ptr<QObject>()>;

    //! The page's QML file, e.g. "qrc:/Ostrel_ServiceApp/Core/Login/Presentation/LoginPage.qml".
    QUrl Source;
    //! Null for a page without a view model.
    ViewModelFactory CreateViewModel;
    PageKind Kind = PageKind::Page;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Navigation
