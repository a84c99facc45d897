/*
 * Turns a call to `Write` into a log entry, gives it to the current target and then raises
 * `ReceivedLogMessage`. The overload taking a source location works out caller, line and path and
 * passes them to the other overload, which does the logging. Exceptions from the target or the
 * subscribers are caught there and reported on stderr, so they do not reach the code that logs.
 */
#include "Lumivast.Common/Debugging/Logger.h"

#include "Lumivast.Common/Debugging/Log/DebugWriteLogTarget.h"
#include "Lumivast.Common/Debugging/Log/LogEntry.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/CallerInfo.h"

#include <cstdio>

namespace Lumivast::Common::Debugging {

namespace {

struct LoggerState
{
    // Starts with a target, and `SetTarget` refuses null, so `Write` can call it without a test.
    std::atomic<std::shared_ptr<Log::ILogTarget>> target{
        std::make_shared<Log::DebugWriteLogTarget>()};
    Logger::LogEvent receivedLogMessage;
};

// The state is made on first use and never destroyed: code may log from static destructors and
// from threads that outlive main(), and must never meet a destroyed target.
LoggerState& State()
{
    union Holder {
        Holder()
            : state()
        {
        }
        // A union does not destroy its members by itself, so this empty destructor leaves the
        // state alive at exit.
        ~Holder() {}
        LoggerState state;
    };
    static Holder holder;
    return holder.state;
}

// Must not throw: it reports a failure that Logger swallows.
void ReportFailure(const char* what, const std::exception_ptr& failure) noexcept
{
    try {
        const QByteArray text = System::ExceptionFullText(failure).toUtf8();
        std::fprintf(stderr, "Logger: the %s failed and the entry was dropped: %s\n", what,
                     text.constData());
    } catch (...) {
        // Reached when building the detailed text throws; prints the notice without the
        // exception's text.
        std::fprintf(stderr, "Logger: the %s failed and the entry was dropped\n", what);
    }
}

} // namespace

std::shared_ptr<Log::ILogTarget> Logger::Target()
{
    return State().target.load(std::memory_order_acquire);
}

void Logger::SetTarget(std::shared_ptr<Log::ILogTarget> target)
{
    if (!target)
        throw System::ArgumentNullException(QStringLiteral("LogTarget"));
    State().target.store(std::move(target), std::memory_order_release);
}

Logger::LogEvent& Logger::ReceivedLogMessage()
{
    return State().receivedLogMessage;
}

void Logger::Write(const QString& message, Severity severity,
                   const std::source_location& location) noexcept
{
    try {
        const bool known = location.line() != 0 || *location.file_name() != '\0';
        if (!known) {
            Write(message, severity, QString::fromLatin1(UnknownCaller), UnknownLineNumber,
                  QString::fromLatin1(UnknownPath));
            return;
        }
        Write(message, severity, System::MemberName(location), static_cast<int>(location.line()),
              QString::fromUtf8(location.file_name()));
    } catch (...) {
        ReportFailure("logger", std::current_exception());
    }
}

void Logger::Write(const QString& message, Severity severity, const QString& caller,
                   int lineNumber, const QString& path) noexcept
{
    LoggerState& state = State();
    try {
        Log::LogEntry entry(message, severity);
        entry.Caller = caller;
        entry.LineNumber = lineNumber;
        entry.Path = path;
        // The loaded shared_ptr lives until the end of this statement, so a concurrent `SetTarget`
        // cannot destroy the target during the call.
        state.target.load(std::memory_order_acquire)->Log(entry);
    } catch (...) {
        ReportFailure("log target", std::current_exception());
        // Subscribers are not told of an entry whose target threw.
        return;
    }
    try {
        state.receivedLogMessage.Raise(message, severity, caller, lineNumber, path);
    } catch (...) {
        ReportFailure("subscriber of ReceivedLogMessage", std::current_exception());
    }
}

} // namespace Lumivast::Common::Debugging
