/*
 * Represents a maintenance group that carries no text of its own, only the id through which its
 * name is found.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/OstrelEntity.h"

#include <boost/describe.hpp>

#include <QUuid>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {

//! A maintenance group; its name is a translation field.
struct ServiceGroup final : public OstrelEntity
{
    QUuid NameTranslationId;
};
BOOST_DESCRIBE_STRUCT(ServiceGroup, (OstrelEntity), (NameTranslationId))

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Ostrel_ServiceApp::Core::Shared::Services::Sync::Models::ServiceGroup>
{
    // Null is refused, matching the plain QUuid. The displayed name comes from the Translations
    // records that share this translation field id.
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "NameTranslationId", .Key = "name_translation_id", .Required = JsonRequired::DisallowNull},
    };
};
