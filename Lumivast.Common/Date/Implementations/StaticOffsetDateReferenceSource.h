#pragma once

#include "Lumivast.Common/Date/IDateReferenceSource.h"
#include "Lumivast.Common/System/TimeSpan.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Lumivast::Common::Date::Implementations {

//! "Now" from the local clock shifted by a fixed offset, for running against a chosen date: the
//! source's time starts where it was set and runs on with the local clock. Reports its current
//! time in the log at most every `ReportNowInterval`. Safe from any thread; concurrent calls of
//! `Now` may each log.
class StaticOffsetDateReferenceSource : public IDateReferenceSource
{
public:
    static constexpr System::TimeSpan ReportNowInterval = System::TimeSpan(0, 0, 10);

    explicit StaticOffsetDateReferenceSource(System::TimeSpan offsetToNow) noexcept;

    //! A source whose `Now` starts at `dateTime`.
    [[nodiscard]] static std::shared_ptr<StaticOffsetDateReferenceSource>
    WithOffsetTo(const System::DateTimeOffset& dateTime);

    [[nodiscard]] System::TimeSpan OffsetToNow() const noexcept;
    void SetOffsetToNow(System::TimeSpan offsetToNow) noexcept;

    //! The local now plus `OffsetToNow`. Logs "Current static date reference is {now}" at Trace
    //! when the last report lies more than `ReportNowInterval` back (the first call always does).
    [[nodiscard]] System::DateTimeOffset Now() const override;

private:
    // The instant last reported, as UTC ticks; initially the smallest date.
    mutable std::atomic<std::int64_t> _lastReportedUtcTicks{0};
    std::atomic<std::int64_t> _offsetToNowTicks;
};

} // namespace Lumivast::Common::Date::Implementations
