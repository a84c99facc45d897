/*
 * Replaces spdlog's default logger with one that writes each event as a line of JSON to a rotating
 * file. Install prepares the folder, the sink and the logger first and swaps the global logger
 * last, so a failure on the way leaves the old one in place. For each event the sink calls the
 * formatter, which converts spdlog's record to Qt types and leaves the JSON to FormatLine.
 */
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/StructuredLogFile.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>

namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog {

namespace {

//! Writes each event as one JSON object; the message is escaped as JSON requires, whatever it holds.
class JsonLinesFormatter final : public spdlog::formatter
{
public:
    void format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) override
    {
        const auto milliseconds =
            std::chrono::duration_cast<std::chrono::milliseconds>(msg.time.time_since_epoch()).count();
        const auto levelName = spdlog::level::to_string_view(msg.level);
        const QByteArray line = StructuredLogFile::FormatLine(
            qint64(milliseconds), QString::fromUtf8(levelName.data(), qsizetype(levelName.size())), msg.thread_id,
            QString::fromUtf8(msg.payload.data(), qsizetype(msg.payload.size())));
        dest.append(line.constData(), line.constData() + line.size());
        // The only raw line break of an event: compact JSON has none, and those inside a message
        // are escaped, so one line is one event.
        dest.push_back('\n');
    }

    // spdlog clones a formatter when it needs another instance; with no state to copy, a new one
    // is equal.
    [[nodiscard]] std::unique_ptr<spdlog::formatter> clone() const override
    {
        return std::make_unique<JsonLinesFormatter>();
    }
};

} // namespace

QByteArray StructuredLogFile::FormatLine(qint64 millisecondsSinceEpoch, const QString& level, std::size_t threadId,
                                         const QString& message)
{
    // QJsonObject keeps its keys sorted, so the line reads level, message, thread, time whatever
    // the order of the inserts.
    QJsonObject event;
    event.insert(QStringLiteral("time"),
                 QDateTime::fromMSecsSinceEpoch(millisecondsSinceEpoch, Qt::UTC).toString(Qt::ISODateWithMs));
    event.insert(QStringLiteral("level"), level);
    // Written as text because many JSON readers hold numbers as doubles, which lose digits above
    // 2^53.
    event.insert(QStringLiteral("thread"), QString::number(threadId));
    event.insert(QStringLiteral("message"), message);
    return QJsonDocument(event).toJson(QJsonDocument::Compact);
}

void StructuredLogFile::Install(const QString& filePath, std::size_t maxFileSize, std::size_t maxFiles)
{
    const QFileInfo file(filePath);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(file.absolutePath()))
        throw Common::System::IOException(QStringLiteral("The log folder %1 cannot be created.").arg(file.absolutePath()));
    std::shared_ptr<spdlog::logger> logger;
    try {
        // Rotation reopens the file by name, so the absolute path keeps it in place if the working
        // directory changes.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            file.absoluteFilePath().toStdString(), maxFileSize, maxFiles);
        sink->set_formatter(std::make_unique<JsonLinesFormatter>());
        logger = std::make_shared<spdlog::logger>("structured", std::move(sink));
    } catch (const spdlog::spdlog_ex& error) {
        throw Common::System::IOException(
            QStringLiteral("The log file %1 cannot be opened: %2").arg(file.absoluteFilePath(), QString::fromUtf8(error.what())));
    }
    // A new spdlog logger starts at info, which would drop trace and debug events.
    logger->set_level(spdlog::level::trace);
    logger->flush_on(spdlog::level::trace);
    spdlog::set_default_logger(std::move(logger));
}

} // namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog
