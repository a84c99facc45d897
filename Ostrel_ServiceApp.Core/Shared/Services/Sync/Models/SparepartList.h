/*
 * Names a spare-part list; its lines are separate Sparepart records that refer to it by id.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/OstrelEntity.h"

#include <boost/describe.hpp>

#include <QString>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {

//! A named list of spare parts.
struct SparepartList final : public OstrelEntity
{
    QString Name = QStringLiteral("");
};
BOOST_DESCRIBE_STRUCT(SparepartList, (OstrelEntity), (Name))

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Ostrel_ServiceApp::Core::Shared::Services::Sync::Models::SparepartList>
{
    // Only the name is listed, since the base record brings the other keys; the lines are not
    // nested in this JSON object.
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "Name", .Key = "name", .Required = JsonRequired::DisallowNull},
    };
};
