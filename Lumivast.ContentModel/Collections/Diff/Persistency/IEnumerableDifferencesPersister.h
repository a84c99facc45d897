#pragma once

#include "Lumivast.ContentModel/BoxedObject.h"
#include "Lumivast.ContentModel/Collections/Diff/IEnumerableDifferences.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <stop_token>

namespace Lumivast::ContentModel::Collections::Diff::Persistency {

//! Writes the differences of one collection away (to a store of the implementer's choosing).
//! The untyped form, `IEnumerableDifferencesPersister<>`, writes differences of objects.
template <typename T = BoxedObject>
class IEnumerableDifferencesPersister
{
public:
    virtual ~IEnumerableDifferencesPersister() = default;

    [[nodiscard]] virtual QCoro::Task<void> PersistDifferences(
        std::shared_ptr<const IEnumerableDifferences<T>> differences,
        std::stop_token cancellationToken) = 0;
};

} // namespace Lumivast::ContentModel::Collections::Diff::Persistency
