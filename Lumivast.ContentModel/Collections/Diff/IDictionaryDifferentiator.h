#pragma once

#include "Lumivast.Common/Collection/OrderedMap.h"
#include "Lumivast.ContentModel/BoxedObject.h"
#include "Lumivast.ContentModel/Collections/Diff/IEnumerableDifferences.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <stop_token>
#include <typeindex>
#include <vector>

namespace Lumivast::ContentModel::Collections::Diff {

//! Collections of objects keyed by their type, in the order the types were added.
using TypedObjects = Common::Collection::OrderedMap<std::type_index, std::vector<BoxedObject>>;
//! The differences of each type's collections, keyed by the type.
using TypedDifferences =
    Common::Collection::OrderedMap<std::type_index, std::shared_ptr<IEnumerableDifferences<>>>;

//! Compares two sets of collections keyed by type, one comparison per type.
class IDictionaryDifferentiator
{
public:
    virtual ~IDictionaryDifferentiator() = default;

    //! Either side may be null (nothing on that side).
    [[nodiscard]] virtual QCoro::Task<TypedDifferences> FindDifferences(
        std::shared_ptr<const TypedObjects> allOldObjects,
        std::shared_ptr<const TypedObjects> allNewObjects, std::stop_token cancellationToken) = 0;
};

} // namespace Lumivast::ContentModel::Collections::Diff
