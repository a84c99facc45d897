#pragma once

#include <stop_token>
#include <utility>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! The synchronisation gate: open exactly while the server is reachable and either the screen on
//! display allows synchronisation or the application runs in the background. Closing it cancels
//! every run that entered while it was open.
class ISynchronizationLock
{
public:
    virtual ~ISynchronizationLock() = default;

    //! (true, the token of the current open period) while open; (false, a token that is never
    //! cancelled) while closed. Never waits and changes nothing.
    [[nodiscard]] virtual std::pair<bool, std::stop_token> Enter() = 0;
    virtual void SetViewAllowsSync(bool allowed) = 0;
    virtual void SetAppIsInBackground(bool isInBackground) = 0;
    virtual void SetInternetAvailable(bool internetAvailable) = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
