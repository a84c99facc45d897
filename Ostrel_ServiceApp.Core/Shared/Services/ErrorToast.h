#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IToastService.h"

#include "Lumivast.Common/Extensions/TaskExtensions.h"

#include <QString>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! How the screens show a failure to the technician: the toast "Fehler" above the message.
//! Returns at once; a toast that cannot be shown is only logged.
inline void ShowErrorToast(IToastService& toastService, const QString& message)
{
    Lumivast::Common::Extensions::TaskExtensions::FireAndForget(toastService.ShowSimpleToast(QStringLiteral("Fehler"), message));
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services
