#pragma once

#include "Lumivast.ContentModel/BoxedObject.h"

#include <vector>

namespace Lumivast::ContentModel::Collections::Diff {

//! What changed between an old and a new collection of `T`: four lists of objects. The untyped
//! form, `IEnumerableDifferences<>`, holds objects (BoxedObject).
template <typename T = BoxedObject>
class IEnumerableDifferences
{
public:
    virtual ~IEnumerableDifferences() = default;

    [[nodiscard]] virtual const std::vector<T>& Unmodified() const = 0;
    [[nodiscard]] virtual const std::vector<T>& Added() const = 0;
    [[nodiscard]] virtual const std::vector<T>& Removed() const = 0;
    [[nodiscard]] virtual const std::vector<T>& Modified() const = 0;
};

} // namespace Lumivast::ContentModel::Collections::Diff
