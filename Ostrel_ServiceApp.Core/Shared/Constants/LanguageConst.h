#pragma once

namespace Ostrel_ServiceApp::Core::Shared::Constants {

//! The language codes of the server-side translations; every sign-in sets `DE`.
class LanguageConst
{
public:
    LanguageConst() = delete;

    static constexpr const char* DE = "de-DE";
    static constexpr const char* EN = "en-GB";
    static constexpr const char* RU = "ru-RU";
};

} // namespace Ostrel_ServiceApp::Core::Shared::Constants
