#pragma once

namespace Lumivast::Common::Attributes {

//! The root of the attribute kinds that the type registry attaches to types: a declarative
//! marker that describes a type (its table, the schema version a migration step leads to). A
//! lookup for a kind also finds attributes of kinds derived from it.
class Attribute
{
public:
    virtual ~Attribute() = default;

    //! Whether a lookup with inherit finds this attribute on types derived from the type that
    //! carries it. Most kinds are inheritable; a kind that describes exactly one type is not.
    [[nodiscard]] virtual bool IsInheritable() const noexcept { return true; }

protected:
    Attribute() = default;
    Attribute(const Attribute&) = default;
    Attribute& operator=(const Attribute&) = default;
};

} // namespace Lumivast::Common::Attributes
