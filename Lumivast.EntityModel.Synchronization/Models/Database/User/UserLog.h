/*
 * Defines a log entry that serves both as a database row and as a JSON object. The struct holds
 * the values, the describe macro exposes its members by name, and the JSON traits pair those names
 * with their keys. A new field therefore needs an entry in the struct, the describe list and the
 * traits table.
 */
#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/SyncEntity.h"

#include "Lumivast.Common/Serializing/Json/JsonTraits.h"
#include "Lumivast.Common/System/DateTimeOffset.h"

#include <boost/describe.hpp>

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace Lumivast::EntityModel::Synchronization::Models::Database::User {

//! One local log row in the user's database.
struct UserLog : public SyncEntity
{
    // Empty when the entry belongs to no known user, which is different from a null id.
    std::optional<QUuid> UserId;
    Common::System::DateTimeOffset Timestamp;
    QString AppVersion;
    QString DeviceInfo;
    QString Message;
    QString Caller;
    // Starts at 0, so an entry without a line number has a defined value.
    std::int32_t LineNumber = 0;
    QString Path;
    //! The name of the entry's severity ("Trace", ..., "Error").
    QString Severity;
};
BOOST_DESCRIBE_STRUCT(UserLog, (SyncEntity), (UserId, Timestamp, AppVersion, DeviceInfo, Message, Caller, LineNumber, Path, Severity))

} // namespace Lumivast::EntityModel::Synchronization::Models::Database::User

//! The log row's own keys are camel case and optional.
template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Lumivast::EntityModel::Synchronization::Models::Database::User::UserLog>
{
    // Member repeats the C++ field name as text, so the compiler does not notice when a renamed
    // field is not renamed here.
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "UserId", .Key = "userId"},         {.Member = "Timestamp", .Key = "timestamp"},
        {.Member = "AppVersion", .Key = "appVersion"}, {.Member = "DeviceInfo", .Key = "deviceInfo"},
        {.Member = "Message", .Key = "message"},       {.Member = "Caller", .Key = "caller"},
        {.Member = "LineNumber", .Key = "lineNumber"}, {.Member = "Path", .Key = "path"},
        {.Member = "Severity", .Key = "severity"},
    };
};
