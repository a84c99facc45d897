#pragma once

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.ContentModel/BoxedObject.h"
#include "Lumivast.ContentModel/Collections/DefaultEqualityComparer.h"
#include "Lumivast.ContentModel/Collections/Diff/EnumerableDifference.h"
#include "Lumivast.ContentModel/Collections/Diff/IEnumerableDifferences.h"
#include "Lumivast.ContentModel/Collections/IEqualityComparer.h"

#include <QString>

#include <cstddef>
#include <map>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Lumivast::ContentModel::Collections::Diff {

//! The result container of a comparison: the unchanged, added, removed and modified objects.
//! An object placed through `AddDifference` (or the `Item...` shortcuts) stands at most once in
//! all four lists together, equality being judged by the container's comparer; a later
//! placement of an equal object is refused. The constructors that take ready lists append them
//! without that check. `EnumerableDifferences<>` is the untyped container, over objects.
//! Not synchronised.
template <typename T = BoxedObject>
class EnumerableDifferences : public IEnumerableDifferences<T>
{
public:
    using Comparer = std::shared_ptr<const IEqualityComparer<T>>;

    //! Compares with the default equality of `T`.
    EnumerableDifferences()
        : EnumerableDifferences(DefaultEqualityComparer<T>::Instance())
    {
    }
    //! Throws ArgumentNullException("comparer") for a null `comparer`.
    explicit EnumerableDifferences(Comparer comparer)
        : _differences{{EnumerableDifference::None, {}},
                       {EnumerableDifference::Added, {}},
                       {EnumerableDifference::Removed, {}},
                       {EnumerableDifference::Modified, {}}}
        , _order(0, Hasher{comparer}, Equality{comparer})
    {
        if (!comparer)
            throw Common::System::ArgumentNullException(QStringLiteral("comparer"));
    }
    EnumerableDifferences(std::vector<T> unmodifiedInstances, std::vector<T> addedInstances,
                          std::vector<T> removedInstances, std::vector<T> modifiedInstances)
        : EnumerableDifferences(DefaultEqualityComparer<T>::Instance(),
                                std::move(unmodifiedInstances), std::move(addedInstances),
                                std::move(removedInstances), std::move(modifiedInstances))
    {
    }
    EnumerableDifferences(Comparer comparer, std::vector<T> unmodifiedInstances,
                          std::vector<T> addedInstances, std::vector<T> removedInstances,
                          std::vector<T> modifiedInstances)
        : EnumerableDifferences(std::move(comparer))
    {
        Append(EnumerableDifference::None, std::move(unmodifiedInstances));
        Append(EnumerableDifference::Added, std::move(addedInstances));
        Append(EnumerableDifference::Removed, std::move(removedInstances));
        Append(EnumerableDifference::Modified, std::move(modifiedInstances));
    }

    [[nodiscard]] const std::vector<T>& Unmodified() const override
    {
        return _differences.at(EnumerableDifference::None);
    }
    [[nodiscard]] const std::vector<T>& Added() const override
    {
        return _differences.at(EnumerableDifference::Added);
    }
    [[nodiscard]] const std::vector<T>& Removed() const override
    {
        return _differences.at(EnumerableDifference::Removed);
    }
    [[nodiscard]] const std::vector<T>& Modified() const override
    {
        return _differences.at(EnumerableDifference::Modified);
    }

    bool ItemAdded(const T& item) { return AddDifference(EnumerableDifference::Added, item); }
    bool ItemRemoved(const T& item) { return AddDifference(EnumerableDifference::Removed, item); }
    bool ItemModified(const T& item) { return AddDifference(EnumerableDifference::Modified, item); }
    bool ItemUnmodified(const T& item) { return AddDifference(EnumerableDifference::None, item); }

    //! Places `item` in the list of `difference`; false, changing nothing, when an equal item
    //! has been placed already.
    bool AddDifference(EnumerableDifference difference, const T& item)
    {
        if (!_order.insert(item).second)
            return false;
        _differences.at(difference).push_back(item);
        return true;
    }

    //! "{added} added, {modified} modified, {removed} removed, {unmodified} unmodified".
    [[nodiscard]] QString ToString() const
    {
        return QStringLiteral("%1 added, %2 modified, %3 removed, %4 unmodified")
            .arg(Added().size())
            .arg(Modified().size())
            .arg(Removed().size())
            .arg(Unmodified().size());
    }

private:
    struct Hasher
    {
        Comparer comparer;
        std::size_t operator()(const T& item) const { return comparer->GetHashCode(item); }
    };
    struct Equality
    {
        Comparer comparer;
        bool operator()(const T& x, const T& y) const { return comparer->Equals(x, y); }
    };

    void Append(EnumerableDifference difference, std::vector<T> items)
    {
        auto& list = _differences.at(difference);
        list.insert(list.end(), std::make_move_iterator(items.begin()),
                    std::make_move_iterator(items.end()));
    }

    std::map<EnumerableDifference, std::vector<T>> _differences;
    std::unordered_set<T, Hasher, Equality> _order;
};

} // namespace Lumivast::ContentModel::Collections::Diff
