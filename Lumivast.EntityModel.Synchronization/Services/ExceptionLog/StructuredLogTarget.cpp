/*
 * Turns log entries into events of spdlog's default logger. Log maps the severity to a level first
 * and formats the text only when there is one. The default logger is looked up at each call, so
 * one installed later receives the entries that follow.
 */
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/StructuredLogTarget.h"

#include "Lumivast.Common/Debugging/Log/LogEntry.h"
#include "Lumivast.Common/Debugging/Severity.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include <optional>

namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog {

using Common::Debugging::Severity;

namespace {

std::optional<spdlog::level::level_enum> LevelOf(Severity severity)
{
    switch (severity) {
    case Severity::Trace:
        return spdlog::level::trace;
    case Severity::Debug:
        return spdlog::level::debug;
    case Severity::Info:
        return spdlog::level::info;
    case Severity::Warning:
        return spdlog::level::warn;
    case Severity::Error:
        return spdlog::level::err;
    }
    return std::nullopt;
}

} // namespace

QString StructuredLogTarget::Format(const Common::Debugging::Log::LogEntry& entry)
{
    // The file name without folders, whichever separator the build recorded.
    const qsizetype slash = std::max(entry.Path.lastIndexOf(QLatin1Char('/')), entry.Path.lastIndexOf(QLatin1Char('\\')));
    // lastIndexOf gives -1 when nothing is found, so a bare name is taken from 0 and stays whole.
    // In "src/a/Log.cpp" the last slash is at 5, and mid(6) gives "Log.cpp".
    const QString file = entry.Path.mid(slash + 1);
    // One arg call fills all four places at once, so a "%1" inside the message is not replaced in
    // turn.
    return QStringLiteral("[%1#%2@%3] %4").arg(file, entry.Caller, QString::number(entry.LineNumber), entry.Message);
}

void StructuredLogTarget::Log(const Common::Debugging::Log::LogEntry& entry)
{
    const auto level = LevelOf(entry.Severity);
    if (!level)
        return;
    const QByteArray text = Format(entry).toUtf8();
    spdlog::log(*level, "{}", std::string_view(text.constData(), std::size_t(text.size())));
}

} // namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog
