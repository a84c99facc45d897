#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/ILauncher.h"

namespace Ostrel_ServiceApp::Desktop::Services {

//! The desktop's default applications through QDesktopServices (no shell). Needs a
//! QGuiApplication; call it on the GUI thread.
class DesktopLauncher final : public Core::Shared::Services::ILauncher
{
public:
    [[nodiscard]] bool OpenFile(const QString& fullPath) override;
    [[nodiscard]] bool OpenFolder(const QString& folderPath) override;
};

} // namespace Ostrel_ServiceApp::Desktop::Services
