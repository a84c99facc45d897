#pragma once

namespace Ostrel_ServiceApp::Core::Shared::Constants {

//! The navigation parameter by which the login screen tells the synchronisation page where it
//! came from: its close button then opens the dashboard instead of going back.
class NavigationConst
{
public:
    NavigationConst() = delete;

    static constexpr const char* NavigateFrom = "NavigateFrom";
    static constexpr const char* Login = "Login";
};

} // namespace Ostrel_ServiceApp::Core::Shared::Constants
