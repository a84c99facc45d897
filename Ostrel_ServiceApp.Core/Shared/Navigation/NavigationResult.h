#pragma once

#include <QString>

namespace Ostrel_ServiceApp::Core::Shared::Navigation {

//! What a navigation answers: success, or the failure's text. Navigations never throw; a page
//! that cannot be found or created comes back here.
struct NavigationResult
{
    bool Success = false;
    QString Error;

    [[nodiscard]] static NavigationResult Succeeded() { return {true, QString()}; }
    [[nodiscard]] static NavigationResult Failed(QString error) { return {false, std::move(error)}; }
};

} // namespace Ostrel_ServiceApp::Core::Shared::Navigation
