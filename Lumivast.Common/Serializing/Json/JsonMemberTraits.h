#pragma once

#include "Lumivast.Common/Serializing/Json/JsonRequired.h"

#include <string_view>

namespace Lumivast::Common::Serializing::Json {

//! What a record's JsonTraits say about one of its members, named as declared:
//! `{.Member = "Checksum", .Key = "checkSum"}`, `{.Member = "SyncStatus", .Ignore = true}`,
//! `{.Member = "DeletedAt", .Required = JsonRequired::AllowNull}`.
struct JsonMemberTraits
{
    //! The member's name as declared in the record (and in its description).
    std::string_view Member;
    //! The JSON key; empty means the default key (the snake case of the member, "Id" as is).
    std::string_view Key = {};
    JsonRequired Required = JsonRequired::Default;
    //! The member is neither written nor read.
    bool Ignore = false;
};

} // namespace Lumivast::Common::Serializing::Json
