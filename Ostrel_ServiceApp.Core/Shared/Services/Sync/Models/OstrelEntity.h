#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/SyncEntity.h"

#include "Lumivast.Common/Serializing/Json/JsonTraits.h"

#include <boost/describe.hpp>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {

//! The base of every synchronised record of the application: the engine's record ("Id",
//! "version", "created_at", "updated_at", "deleted_at"; SyncStatus and SyncError stored but never
//! sent) with the application's presence rules: "Id" and "version" must be present with a value,
//! "deleted_at" must be present and may be null, "created_at" and "updated_at" may be missing but
//! never null. One table per record class, named after the class, with Id as its primary key.
//! The text form is "{full class name}(Id={id}, Version={version}, SyncStatus={status})"; it names
//! no other member, so a record's data never reaches a log line through it.
struct OstrelEntity : public Lumivast::EntityModel::Synchronization::Models::Database::SyncEntity
{
protected:
    OstrelEntity() = default;
};
BOOST_DESCRIBE_STRUCT(OstrelEntity, (Lumivast::EntityModel::Synchronization::Models::Database::SyncEntity), ())

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models

//! The rules that differ from the engine's base record; the others ("Id", "version", "deleted_at",
//! and SyncStatus/SyncError left off the wire) come from it.
template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Ostrel_ServiceApp::Core::Shared::Services::Sync::Models::OstrelEntity>
{
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "CreatedAt", .Key = "created_at", .Required = JsonRequired::DisallowNull},
        {.Member = "UpdatedAt", .Key = "updated_at", .Required = JsonRequired::DisallowNull},
    };
};
