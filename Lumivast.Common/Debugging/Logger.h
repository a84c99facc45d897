#pragma once

#include "Lumivast.Common/Debugging/Severity.h"
#include "Lumivast.Common/System/Event.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <source_location>

namespace Lumivast::Common::Debugging {

namespace Log {
class ILogTarget;
}

//! The one logging facade: a threshold, one current target and an event. Any code may log at any
//! time from any thread, before or after the application installs its target; each call carries
//! the calling member, line and source file, taken from the call site.
//!
//! A log call never throws: a failure of the target or of a subscriber is reported on stderr and
//! the call returns (a throw from a log call made in a destructor would end the process). A call
//! below the threshold returns before anything is allocated.
class Logger
{
public:
    Logger() = delete;

    //! The signature of `ReceivedLogMessage`: message, severity, caller, lineNumber, path.
    using LogDelegate = std::function<void(const QString& message, Severity severity,
                                           const QString& caller, int lineNumber,
                                           const QString& path)>;
    using LogEvent = System::Event<const QString&, Severity, const QString&, int, const QString&>;

    //! The values a call without a known location logs with.
    static constexpr const char* UnknownCaller = "Unknown";
    static constexpr int UnknownLineNumber = -1;
    static constexpr const char* UnknownPath = "???";

    //! The threshold: entries of a lower severity are dropped; an equal one passes.
    static inline std::atomic<Severity> Verbosity{Severity::Trace};

    //! The current target; never null.
    [[nodiscard]] static std::shared_ptr<Log::ILogTarget> Target();
    //! Throws ArgumentNullException("LogTarget") for null and keeps the old target. A replaced
    //! target may still get entries that other threads are logging at that moment.
    static void SetTarget(std::shared_ptr<Log::ILogTarget> target);

    //! Raised after the target got an entry, with the five arguments of the call, on the logging
    //! thread, subscribers in subscription order.
    [[nodiscard]] static LogEvent& ReceivedLogMessage();

    [[nodiscard]] static bool IsEnabled(Severity severity) noexcept
    {
        return !(severity < Verbosity.load(std::memory_order_relaxed));
    }

    static void Log(const QString& message, Severity severity = Severity::Debug,
                    const std::source_location& location = std::source_location::current())
    {
        if (IsEnabled(severity))
            Write(message, severity, location);
    }
    //! The form for a caller that names its location itself.
    static void Log(const QString& message, Severity severity, const QString& caller,
                    int lineNumber = UnknownLineNumber,
                    const QString& path = QStringLiteral("???"))
    {
        if (IsEnabled(severity))
            Write(message, severity, caller, lineNumber, path);
    }

    static void Trace(const QString& message,
                      const std::source_location& location = std::source_location::current())
    {
        Log(message, Severity::Trace, location);
    }
    static void Debug(const QString& message,
                      const std::source_location& location = std::source_location::current())
    {
        Log(message, Severity::Debug, location);
    }
    static void Info(const QString& message,
                     const std::source_location& location = std::source_location::current())
    {
        Log(message, Severity::Info, location);
    }
    static void Warning(const QString& message,
                        const std::source_location& location = std::source_location::current())
    {
        Log(message, Severity::Warning, location);
    }
    static void Error(const QString& message,
                      const std::source_location& location = std::source_location::current())
    {
        Log(message, Severity::Error, location);
    }

    static void Trace(const QString& message, const QString& caller,
                      int lineNumber = UnknownLineNumber,
                      const QString& path = QStringLiteral("???"))
    {
        Log(message, Severity::Trace, caller, lineNumber, path);
    }
    static void Debug(const QString& message, const QString& caller,
                      int lineNumber = UnknownLineNumber,
                      const QString& path = QStringLiteral("???"))
    {
        Log(message, Severity::Debug, caller, lineNumber, path);
    }
    static void Info(const QString& message, const QString& caller,
                     int lineNumber = UnknownLineNumber,
                     const QString& path = QStringLiteral("???"))
    {
        Log(message, Severity::Info, caller, lineNumber, path);
    }
    static void Warning(const QString& message, const QString& caller,
                        int lineNumber = UnknownLineNumber,
                        const QString& path = QStringLiteral("???"))
    {
        Log(message, Severity::Warning, caller, lineNumber, path);
    }
    static void Error(const QString& message, const QString& caller,
                      int lineNumber = UnknownLineNumber,
                      const QString& path = QStringLiteral("???"))
    {
        Log(message, Severity::Error, caller, lineNumber, path);
    }

private:
    // Past the threshold: makes the entry, hands it to the target and raises the event.
    static void Write(const QString& message, Severity severity,
                      const std::source_location& location) noexcept;
    static void Write(const QString& message, Severity severity, const QString& caller,
                      int lineNumber, const QString& path) noexcept;
};

} // namespace Lumivast::Common::Debugging
