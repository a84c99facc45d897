#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/OstrelEntity.h"

#include <boost/describe.hpp>

#include <QUuid>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models {

//! Links the photo BlobId to the result ChecklistResultId. Its result key is spelt "delivery_...",
//! unlike the other result links.
struct ChecklistResultBlob final : public OstrelEntity
{
    QUuid BlobId;
    QUuid ChecklistResultId;
};
BOOST_DESCRIBE_STRUCT(ChecklistResultBlob, (OstrelEntity), (BlobId, ChecklistResultId))

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Ostrel_ServiceApp::Core::Shared::Services::Sync::Models::ChecklistResultBlob>
{
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "BlobId", .Key = "blob_id", .Required = JsonRequired::DisallowNull},
        {.Member = "ChecklistResultId", .Key = "delivery_control_check_result_id", .Required = JsonRequired::DisallowNull},
    };
};
