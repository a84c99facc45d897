#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/SyncEntity.h"

#include <boost/describe.hpp>

#include <QString>

namespace Lumivast::EntityModel::Synchronization::Models::Database::User {

//! One stored application setting in the user's database: its name, its value as text and the
//! name of its value type ("bool", "double", "integer", anything else for text).
struct AppSettings : public SyncEntity
{
    QString Key;
    QString Value;
    QString AppSettingsType;

    //! "AppSettings(Key={key}, AppSettingsType={type}, Value={value})".
    [[nodiscard]] QString ToString() const override
    {
        return QStringLiteral("AppSettings(Key=") + Key + QStringLiteral(", AppSettingsType=") + AppSettingsType
               + QStringLiteral(", Value=") + Value + QStringLiteral(")");
    }
};
BOOST_DESCRIBE_STRUCT(AppSettings, (SyncEntity), (Key, Value, AppSettingsType))

} // namespace Lumivast::EntityModel::Synchronization::Models::Database::User

//! "key", "value" and "type" must be present with a value.
template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Lumivast::EntityModel::Synchronization::Models::Database::User::AppSettings>
{
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "Key", .Key = "key", .Required = JsonRequired::Always},
        {.Member = "Value", .Key = "value", .Required = JsonRequired::Always},
        {.Member = "AppSettingsType", .Key = "type", .Required = JsonRequired::Always},
    };
};
