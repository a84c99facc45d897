#pragma once

#include "Lumivast.EntityModel.Synchronization/ISynchronizable.h"
#include "Lumivast.EntityModel.Synchronization/Json/SyncStateConverter.h"

#include "Lumivast.Common.Sqlite/Database/TableTraits.h"
#include "Lumivast.Common/Serializing/Json/JsonTraits.h"
#include "Lumivast.Common/System/DateTime.h"

#include <boost/describe.hpp>

#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <concepts>
#include <cstdint>
#include <optional>

namespace Lumivast::EntityModel::Synchronization::Models::Database {

//! The engine's base record: the GUID key, the server's version, the row state and the three
//! timestamps. The table has a column for every member; JSON carries all but SyncStatus and
//! SyncError, which never leave the device. Records are held as std::shared_ptr and used from
//! one task at a time.
struct SyncEntity : public ISynchronizable
{
    QUuid Id;
    std::int64_t Version = 0;
    QString SyncStatus;
    QString SyncError;
    Common::System::DateTime CreatedAt;
    Common::System::DateTime UpdatedAt;
    std::optional<Common::System::DateTime> DeletedAt;

    [[nodiscard]] QString GetSyncStatus() const override { return SyncStatus; }
    void SetSyncStatus(QString syncStatus) override { SyncStatus = std::move(syncStatus); }
    [[nodiscard]] QString GetSyncError() const override { return SyncError; }
    void SetSyncError(QString syncError) override { SyncError = std::move(syncError); }

    //! "{full type name}(Id={id}, Version={version}, SyncStatus={status})".
    [[nodiscard]] QString ToString() const override;

    //! The table annotations every derived record starts from: a table named after the class
    //! with Id as its primary key.
    [[nodiscard]] static Common::Sqlite::Database::TableAnnotations BaseAnnotations();

protected:
    SyncEntity() = default;
};
BOOST_DESCRIBE_STRUCT(SyncEntity, (), (Id, Version, SyncStatus, SyncError, CreatedAt, UpdatedAt, DeletedAt))

} // namespace Lumivast::EntityModel::Synchronization::Models::Database

//! JSON: "Id", "version", "created_at" and "updated_at" are required with a value, "deleted_at"
//! must be present and may be null; a row read gets its status from the engine's converter.
template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Lumivast::EntityModel::Synchronization::Models::Database::SyncEntity>
{
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "Id", .Required = JsonRequired::Always},
        {.Member = "Version", .Required = JsonRequired::Always},
        {.Member = "SyncStatus", .Ignore = true},
        {.Member = "SyncError", .Ignore = true},
        {.Member = "CreatedAt", .Required = JsonRequired::Always},
        {.Member = "UpdatedAt", .Required = JsonRequired::Always},
        {.Member = "DeletedAt", .Required = JsonRequired::AllowNull},
    };
    static void AfterRead(Lumivast::EntityModel::Synchronization::Models::Database::SyncEntity& record,
                          const QJsonObject& json)
    {
        Lumivast::EntityModel::Synchronization::Json::SyncStateConverter::Engine().Apply(record, json);
    }
};

//! Every record derived from SyncEntity maps to a table named after its class with Id as the
//! primary key, unless it specialises TableTraits itself (starting from BaseAnnotations()).
template <typename T>
    requires std::derived_from<T, Lumivast::EntityModel::Synchronization::Models::Database::SyncEntity>
struct Lumivast::Common::Sqlite::Database::TableTraits<T>
{
    static TableAnnotations Annotations()
    {
        return Lumivast::EntityModel::Synchronization::Models::Database::SyncEntity::BaseAnnotations();
    }
};
