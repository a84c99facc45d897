#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IUiDispatcher.h"

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The dispatcher of the application object's thread: jobs are queued events of the application
//! object, run in order when its event loop turns. A job that throws is logged and dropped.
class UiDispatcher final : public IUiDispatcher
{
public:
    [[nodiscard]] bool IsUiThread() const override;
    void Post(std::function<void()> job) override;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
