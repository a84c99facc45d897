#include "Lumivast.Common/Debugging/StopwatchUtils.h"

#include "Lumivast.Common/Debugging/Logger.h"

#include <utility>

namespace Lumivast::Common::Debugging {

StopwatchUtils::StopwatchUtils(QString logid)
    : _stopWatch(Stopwatch::StartNew())
    , _logId(std::move(logid))
{
}

StopwatchUtils::~StopwatchUtils()
{
    Dispose();
}

void StopwatchUtils::Dispose() noexcept
{
    if (!_stopWatch)
        return;
    // Reading the clock or building the text could only fail on exhausted memory; a scope
    // that ends in a destructor must not throw for that.
    try {
        _stopWatch->Stop();
        TraceStopwatch(*_stopWatch, _logId);
    } catch (...) {
    }
    _stopWatch.reset();
}

void StopwatchUtils::TraceStopwatch(const Stopwatch& stopWatch, const QString& logId)
{
    const System::TimeSpan elapsed = stopWatch.Elapsed();
    const QString runTime = QStringLiteral("%1:%2:%3.%4")
                                .arg(elapsed.Hours(), 2, 10, QLatin1Char('0'))
                                .arg(elapsed.Minutes(), 2, 10, QLatin1Char('0'))
                                .arg(elapsed.Seconds(), 2, 10, QLatin1Char('0'))
                                .arg(elapsed.Milliseconds() / 10, 2, 10, QLatin1Char('0'));
    Logger::Debug(QStringLiteral("StopwatchUtils - ") + logId + QStringLiteral(" RunTime: ") + runTime);
}

} // namespace Lumivast::Common::Debugging
