#pragma once

#include "Lumivast.Common/Collection/OrderedMap.h"
#include "Lumivast.ContentModel/BoxedObject.h"
#include "Lumivast.ContentModel/Collections/Diff/EnumerableDifference.h"
#include "Lumivast.ContentModel/Collections/Diff/IDictionaryDifferentiator.h"
#include "Lumivast.ContentModel/Collections/Diff/IEnumerableDifferences.h"
#include "Lumivast.ContentModel/Collections/Diff/IEnumerableDifferentiator.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <stop_token>
#include <typeindex>
#include <vector>

namespace Lumivast::ContentModel::Collections::Diff {

//! Compares the collections of every type found on either side, each type with entries on both
//! sides as a job of its own on the global thread pool, all at once; the result lists the types
//! of the old side first, then the types only the new side has. A type present on one side only
//! is all removed or all added. `TypedEnumerableDifferentiators` overrides the comparison of
//! particular types; it is not guarded, so fill it before comparing. Awaiting needs an event
//! loop on the awaiting thread.
class DefaultDictionaryDifferentiator : public IDictionaryDifferentiator
{
public:
    using Differentiator = std::shared_ptr<IEnumerableDifferentiator<>>;

    //! Throws ArgumentNullException("defaultEnumerableDifferentiator") for null.
    explicit DefaultDictionaryDifferentiator(Differentiator defaultEnumerableDifferentiator);
    //! Compares with default equality for identity and content.
    DefaultDictionaryDifferentiator();

    //! The comparison of every type without an entry of its own; never null.
    [[nodiscard]] const Differentiator& DefaultEnumerableDifferentiator() const noexcept
    {
        return _defaultEnumerableDifferentiator;
    }
    //! The comparisons of particular types, empty on construction.
    [[nodiscard]] Common::Collection::OrderedMap<std::type_index, Differentiator>&
    TypedEnumerableDifferentiators() noexcept
    {
        return _typedEnumerableDifferentiators;
    }

    [[nodiscard]] QCoro::Task<TypedDifferences> FindDifferences(
        std::shared_ptr<const TypedObjects> allOldObjects,
        std::shared_ptr<const TypedObjects> allNewObjects,
        std::stop_token cancellationToken) override;

    //! Compares one type's collections; either may be absent. OperationCanceledException when
    //! `cancellationToken` is cancelled already (or before the job starts).
    [[nodiscard]] virtual QCoro::Task<std::shared_ptr<IEnumerableDifferences<>>> FindDifferences(
        std::type_index type, std::optional<std::vector<BoxedObject>> oldObjects,
        std::optional<std::vector<BoxedObject>> newObjects, std::stop_token cancellationToken);

    //! The entry of `TypedEnumerableDifferentiators` for `type`, else the default comparison.
    [[nodiscard]] Differentiator DifferentiatorForType(std::type_index type) const;

    //! Every object of every type placed as `difference`, one untyped container per type.
    [[nodiscard]] static TypedDifferences NewDirectDifferences(const TypedObjects& objects,
                                                               EnumerableDifference difference);

private:
    Differentiator _defaultEnumerableDifferentiator;
    Common::Collection::OrderedMap<std::type_index, Differentiator> _typedEnumerableDifferentiators;
};

} // namespace Lumivast::ContentModel::Collections::Diff
