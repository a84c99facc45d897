#pragma once

namespace Lumivast::Common::Serializing::Json {

//! The presence rule of a record member's JSON key, enforced on reading and on writing.
enum class JsonRequired
{
    //! The key may be missing or null.
    Default,
    //! The key must be in every object read; its value may be null.
    AllowNull,
    //! The key must be in every object read, with a value; writing a null value is an error.
    Always,
    //! The key may be missing, but never null; writing a null value is an error.
    DisallowNull,
};

} // namespace Lumivast::Common::Serializing::Json
