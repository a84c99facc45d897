#pragma once

#include "Lumivast.ContentModel/BoxedObject.h"
#include "Lumivast.ContentModel/Collections/Diff/IEnumerableDifferences.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <vector>

namespace Lumivast::ContentModel::Collections::Diff {

//! Computes what changed between an old and a new sequence of `T`. The untyped form,
//! `IEnumerableDifferentiator<>`, compares sequences of objects (BoxedObject).
template <typename T = BoxedObject>
class IEnumerableDifferentiator
{
public:
    virtual ~IEnumerableDifferentiator() = default;

    [[nodiscard]] virtual QCoro::Task<std::shared_ptr<IEnumerableDifferences<T>>> FindDifferences(
        const std::vector<T>& oldObjects, const std::vector<T>& newObjects) = 0;
};

} // namespace Lumivast::ContentModel::Collections::Diff
