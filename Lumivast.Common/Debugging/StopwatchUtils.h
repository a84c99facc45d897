#pragma once

#include "Lumivast.Common/Debugging/Stopwatch.h"

#include <QString>

#include <optional>

namespace Lumivast::Common::Debugging {

//! A scope that logs how long it lasted: the constructor starts a stopwatch, Dispose (or the
//! destructor) stops it and logs "StopwatchUtils - {id} RunTime: hh:mm:ss.cc" at Debug.
//! One owner; neither copied nor moved.
class StopwatchUtils
{
public:
    explicit StopwatchUtils(QString logid);
    ~StopwatchUtils();
    StopwatchUtils(const StopwatchUtils&) = delete;
    StopwatchUtils& operator=(const StopwatchUtils&) = delete;
    StopwatchUtils(StopwatchUtils&&) = delete;
    StopwatchUtils& operator=(StopwatchUtils&&) = delete;

    //! Stops, logs and drops the stopwatch; a second call does nothing.
    void Dispose() noexcept;

    //! Logs the elapsed time of `stopWatch` at Debug as
    //! "StopwatchUtils - {logId} RunTime: {hours:00}:{minutes:00}:{seconds:00}.{ms/10:00}";
    //! whole days are not shown.
    static void TraceStopwatch(const Stopwatch& stopWatch, const QString& logId);

private:
    std::optional<Stopwatch> _stopWatch;
    QString _logId;
};

} // namespace Lumivast::Common::Debugging
