#pragma once

#include <QCoro/QCoroTask>

namespace Lumivast::Common::Threading {

//! Task helpers for code that needs a task where there is no work.
class TaskCompat
{
public:
    TaskCompat() = delete;

    //! A task that has already completed successfully. Tasks are awaited once, so each call
    //! gives a fresh one.
    [[nodiscard]] static QCoro::Task<void> CompletedTask();
};

} // namespace Lumivast::Common::Threading
