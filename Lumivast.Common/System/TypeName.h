#pragma once

#include <QString>

#include <typeindex>
#include <typeinfo>

namespace Lumivast::Common::System {

//! The dotted full name of a type ("Lumivast.Common.Debugging.Logger"), from its demangled
//! typeid with "::" turned into ".". Types of this platform layer read as the platform's own
//! ("System.ArgumentNullException").
QString FullTypeName(const std::type_info& type);

//! The same for a type kept as a std::type_index (map keys).
QString FullTypeName(std::type_index type);

template <typename T>
QString FullTypeName()
{
    return FullTypeName(typeid(T));
}

//! The part of a full type name after its last "." ("ArgumentNullException").
QString ShortTypeName(const std::type_info& type);

} // namespace Lumivast::Common::System
