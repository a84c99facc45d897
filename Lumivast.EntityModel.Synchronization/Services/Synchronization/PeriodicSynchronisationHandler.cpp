/*
 * Turns the ticks of a Qt timer into synchronisation requests. Start validates the interval and
 * arms the timer, each tick issues one request without awaiting it, and Stop disarms the timer.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/PeriodicSynchronisationHandler.h"

#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationService.h"

#include <chrono>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

PeriodicSynchronisationHandler::PeriodicSynchronisationHandler(ISynchronizationService* synchronizationService)
    : _synchronizationService(synchronizationService
                                  ? synchronizationService
                                  : throw Common::System::ArgumentNullException(QStringLiteral("synchronizationService")))
    , _timer(std::make_unique<QTimer>())
{
    _timer->setSingleShot(false);
    // The lambda holds a bare `this`; the handler owns the timer and cannot be copied, so the
    // connection ends with the handler.
    QObject::connect(_timer.get(), &QTimer::timeout, [this] { Timer_Elapsed(); });
}

void PeriodicSynchronisationHandler::Start(Common::System::TimeSpan interval)
{
    // Integer division drops fractions: 1.9 ms becomes 1, while 0.5 ms becomes 0 and is rejected.
    // The upper limit, 2147483647 ms, is about 24.8 days.
    const std::int64_t milliseconds = interval.Ticks() / Common::System::TimeSpan::TicksPerMillisecond;
    if (milliseconds < 1 || milliseconds > std::numeric_limits<int>::max())
        throw Common::System::ArgumentOutOfRangeException(QStringLiteral("interval"));
    // Starting a running timer restarts it with the new interval.
    _timer->start(std::chrono::milliseconds(milliseconds));
}

void PeriodicSynchronisationHandler::Stop()
{
    _timer->stop();
}

void PeriodicSynchronisationHandler::Timer_Elapsed()
{
    if (!_timer->isActive())
        return;
    // A tick during an active run gets that run's info back, so slow runs do not pile up.
    Common::Extensions::TaskExtensions::FireAndForget(_synchronizationService->RequestSync(nullptr),
                                                      QStringLiteral("Timer_Elapsed"));
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
