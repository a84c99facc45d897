/*
 * Defines the checklist record, describes its fields for reflection and maps them to snake_case
 * JSON keys.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/OstrelEntity.h"

#include <boost/describe.hpp>

#include <QUuid>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {

//! A checklist of the service group ServiceGroupId; its name is a translation field.
struct Checklist final : public OstrelEntity
{
    // A default-constructed QUuid is the null UUID, so a new record has null ids until they are
    // assigned.
    QUuid NameTranslationId;
    QUuid ServiceGroupId;
};
BOOST_DESCRIBE_STRUCT(Checklist, (OstrelEntity), (NameTranslationId, ServiceGroupId))

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Ostrel_ServiceApp::Core::Shared::Services::Sync::Models::Checklist>
{
    // Member is plain text, so renaming a field means changing this string as well as the
    // description.
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "NameTranslationId", .Key = "name_translation_id", .Required = JsonRequired::DisallowNull},
        {.Member = "ServiceGroupId", .Key = "service_group_id", .Required = JsonRequired::DisallowNull},
    };
};
