#pragma once

#include <QString>

#include <cstddef>

namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog {

//! Where the structured log target's events go: the structured-logging library's global logger
//! writes them as JSON lines ({"time", "level", "thread", "message"}, time in UTC with
//! milliseconds) into a file that rotates by size, keeping a few older files beside it
//! ("name.1.jsonl", ...). Every level passes; each event is flushed at once, so a crash loses
//! nothing already logged.
class StructuredLogFile
{
public:
    StructuredLogFile() = delete;

    static constexpr std::size_t DefaultMaxFileSize = 5 * 1024 * 1024;
    static constexpr std::size_t DefaultMaxFiles = 3;

    //! Makes the folder, then replaces the global logger. Throws IOException when the file
    //! cannot be opened; the previous logger stays then.
    static void Install(const QString& filePath, std::size_t maxFileSize = DefaultMaxFileSize,
                        std::size_t maxFiles = DefaultMaxFiles);
    //! One event as its JSON line, without the line break (what Install's formatter writes).
    [[nodiscard]] static QByteArray FormatLine(qint64 millisecondsSinceEpoch, const QString& level,
                                               std::size_t threadId, const QString& message);
};

} // namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog
