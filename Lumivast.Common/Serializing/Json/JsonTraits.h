#pragma once

#include "Lumivast.Common/Serializing/Json/JsonMemberTraits.h"
#include "Lumivast.Common/Serializing/Json/JsonRequired.h"

namespace Lumivast::Common::Serializing::Json {

//! The JSON form of a described record where it differs from the default (every public member,
//! base members first, under the snake case of its name, "Id" as is). A specialisation may hold
//!
//!     static constexpr JsonMemberTraits Members[] = { ... };   // keys, rules, ignored members
//!     static void AfterRead(T& record, const QJsonObject& json); // runs after a record is read
//!
//! The traits of a record's described bases apply to it as well: a member's entry is looked up in
//! the record's own traits first, then in its bases' (so a base record declares its keys and rules
//! once), and every AfterRead of the chain runs, the base's first. An entry naming a member the
//! record does not have fails to compile. A constrained partial specialisation
//! (`template <typename T> requires std::derived_from<T, X> struct JsonTraits<T>`) serves a whole
//! family of records.
template <typename T>
struct JsonTraits
{
};

} // namespace Lumivast::Common::Serializing::Json
