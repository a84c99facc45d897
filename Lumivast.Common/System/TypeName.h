#pragma once

#include <QString>

#include <typeinfo>

namespace Lumivast::Common::System {

//! The dotted full name of a type ("Lumivast.Common.Debugging.Logger"), from its demangled
//! typeid with "::" turned into ".". Types of this platform layer read as the platform's own
//! ("System.ArgumentNullException").
QString FullTypeName(const std::type_info& type);

template <typename T>
QString FullTypeName()
{
    return FullTypeName(typeid(T));
}

//! The part of a full type name after its last "." ("ArgumentNullException").
QString ShortTypeName(const std::type_info& type);

} // namespace Lumivast::Common::System
