#pragma once

#include "Lumivast.Common/System/TimeSpan.h"

#include <QTimer>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

class ISynchronizationService;

//! Requests a run with default settings at every tick of a recurring timer, while the timer is
//! on. Off until Start. Lives on the orchestration thread, where its timer ticks; Start and Stop
//! are called there.
class PeriodicSynchronisationHandler
{
public:
    //! ArgumentNullException("synchronizationService") without a service; the service must
    //! outlive the handler.
    explicit PeriodicSynchronisationHandler(ISynchronizationService* synchronizationService);
    PeriodicSynchronisationHandler(const PeriodicSynchronisationHandler&) = delete;
    PeriodicSynchronisationHandler& operator=(const PeriodicSynchronisationHandler&) = delete;

    //! Ticks recur every `interval` from now on.
    void Start(Common::System::TimeSpan interval);
    void Stop();
    [[nodiscard]] bool IsEnabled() const { return _timer->isActive(); }

private:
    void Timer_Elapsed();

    ISynchronizationService* const _synchronizationService;
    const std::unique_ptr<QTimer> _timer;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
