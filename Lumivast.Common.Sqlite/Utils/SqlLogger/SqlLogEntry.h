#pragma once

#include "Lumivast.Common.Sqlite/Database/TableTraits.h"
#include "Lumivast.Common/Debugging/Log/LogEntry.h"
#include "Lumivast.Common/Debugging/Severity.h"
#include "Lumivast.Common/System/DateTime.h"

#include <boost/describe.hpp>

#include <QString>

#include <cstdint>

namespace Lumivast::Common::Sqlite::Utils::SqlLogger {

//! The default row of the SQL log target, in a table named after the class; `Id` is assigned by
//! the database.
struct SqlLogEntry
{
    SqlLogEntry() = default;
    //! Copies the six fields of the same names; `Id` stays 0 for the database to assign.
    explicit SqlLogEntry(const Debugging::Log::LogEntry& logEntry);

    std::int64_t Id = 0;
    QString Message;
    Debugging::Severity Severity{};
    System::DateTime Timestamp;
    //! The calling member.
    QString Caller;
    std::int32_t LineNumber = 0;
    //! The calling source file's path.
    QString Path;
};
BOOST_DESCRIBE_STRUCT(SqlLogEntry, (), (Id, Message, Severity, Timestamp, Caller, LineNumber, Path))

} // namespace Lumivast::Common::Sqlite::Utils::SqlLogger

template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::Common::Sqlite::Utils::SqlLogger::SqlLogEntry>
{
    using T = Lumivast::Common::Sqlite::Utils::SqlLogger::SqlLogEntry;
    static TableAnnotations Annotations() { return TableAnnotations().PrimaryKey(&T::Id).AutoIncrement(&T::Id); }
};
