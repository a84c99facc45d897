#pragma once

namespace Ostrel_ServiceApp::Core::Shared::Navigation {

//! How a registered page is shown: pushed onto the page stack, or opened as a popup over the
//! current page (closed again by going back).
enum class PageKind
{
    Page,
    Popup,
};

} // namespace Ostrel_ServiceApp::Core::Shared::Navigation
