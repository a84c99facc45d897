#pragma once

#include "Lumivast.Common/Types/TypeInfo.h"

#include <memory>

namespace Lumivast::Common::Extensions {

//! Attribute lookups on registered types.
class TypeExtension
{
public:
    TypeExtension() = delete;

    //! The first attribute of kind T on the type, its own before those inherited from its base
    //! classes (nearest first), or null when it has none.
    template <typename T>
    [[nodiscard]] static std::shared_ptr<const T> FindAtrribute(const Types::TypeInfo& type)
    {
        std::vector<std::shared_ptr<const T>> attributes = type.GetCustomAttributes<T>(true);
        return attributes.empty() ? nullptr : attributes.front();
    }
};

} // namespace Lumivast::Common::Extensions
