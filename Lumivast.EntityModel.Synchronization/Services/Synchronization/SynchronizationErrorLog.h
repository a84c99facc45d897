#pragma once

#include <exception>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! Logs the failures a run collected, once, after the run has ended: aggregates unfolded, HTTP
//! failures with their reply, cancellations left out, and at most `MaxLoggedErrorCount` + 1
//! entries. Every line goes out at the error severity under the member "LogExceptions". Never
//! throws; keeps no state.
class SynchronizationErrorLog
{
public:
    SynchronizationErrorLog() = delete;

    static constexpr int MaxLoggedErrorCount = 100;

    static void LogExceptions(const std::vector<std::exception_ptr>& exceptions) noexcept;
    //! False for a cancellation, and for a process or worker failure whose inner error is one.
    [[nodiscard]] static bool ExceptionShouldBeLogged(const std::exception_ptr& exception);
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
