#pragma once

#include "Lumivast.Common/Serializing/ValueTypeRegistry.h"

namespace Lumivast::Common::Serializing {

//! Where the JSON form writes the type names of values ("$type", and "$values" for the items of
//! a collection that carries one).
enum class TypeNameHandling
{
    None = 0,
    Objects = 1,
    Arrays = 2,
    All = 3,
    //! Only where the run-time type differs from the declared one.
    Auto = 4,
};

//! How a record already held by a member is read into.
enum class ObjectCreationHandling
{
    //! Filled in place: members the text does not name keep their values.
    Auto = 0,
    Reuse = 1,
    //! Replaced by a new default record first.
    Replace = 2,
};

//! The settings of the JSON form. Reading checks a type name whenever TypeNameHandling is not
//! None: it must name the declared type, or a type of AllowedTypes where a pointer to one of its
//! bases is declared.
struct JsonSerializerSettings
{
    Serializing::TypeNameHandling TypeNameHandling = Serializing::TypeNameHandling::None;
    Serializing::ObjectCreationHandling ObjectCreationHandling = Serializing::ObjectCreationHandling::Auto;
    ValueTypeRegistry AllowedTypes;
};

} // namespace Lumivast::Common::Serializing
