#pragma once

#include "Lumivast.ContentModel/PropertyInfo.h"
#include "Lumivast.ContentModel/TypeDescription.h"

#include <QString>

namespace Lumivast::ContentModel {

//! Looking up properties by name and checking what a type can do, for code that names
//! properties by text (the in-memory queries). Types are known through their TypeDescription;
//! properties are the public members a record describes with Boost.Describe.
class Reflection
{
public:
    Reflection() = delete;

    //! ArgumentNullException("property") for null; ArgumentException "The type {name} does not
    //! implement IComparable" when the property's declared type does not order its values.
    static void EnsureImplementsComparable(const PropertyInfo* property);
    //! ArgumentNullException("type") for null; the ArgumentException above for a type that does
    //! not order its values.
    static void EnsureImplementsComparable(const TypeDescription* type);
    template <typename T>
    static void EnsureImplementsComparable()
    {
        EnsureImplementsComparable(&TypeDescription::Of<T>());
    }

    //! The public property `name` of `T` (a whole name, never a path).
    template <typename T>
    [[nodiscard]] static const PropertyInfo& GetPropertySafe(const QString& name)
    {
        return GetPropertySafe(&TypeDescription::Of<T>(), name);
    }
    //! ArgumentNullException("type") or ("name") for null arguments; ArgumentException "Unable
    //! to find a property {name} in type {type}" when the type has no such property.
    [[nodiscard]] static const PropertyInfo& GetPropertySafe(const TypeDescription* type,
                                                             const QString& name);

    //! Whether the type is a sequence of texts; ArgumentNullException("type") for null.
    [[nodiscard]] static bool IsStringEnumerable(const TypeDescription* type);
    template <typename T>
    [[nodiscard]] static bool IsStringEnumerable()
    {
        return IsStringEnumerable(&TypeDescription::Of<T>());
    }
};

} // namespace Lumivast::ContentModel
