#pragma once

namespace Lumivast::Common::Serializing::Json {

//! How the converter writes records.
struct JsonWriteOptions
{
    //! Leave out the members whose value is null (an empty optional or pointer, a null text),
    //! except those whose rule is JsonRequired::AllowNull: their key must be present, so they are
    //! written as null. Elements of arrays are always written.
    bool OmitNullMembers = false;
};

} // namespace Lumivast::Common::Serializing::Json
