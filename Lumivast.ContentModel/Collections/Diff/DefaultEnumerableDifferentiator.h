#pragma once

#include "Lumivast.ContentModel/BoxedObject.h"
#include "Lumivast.ContentModel/Collections/DefaultEqualityComparer.h"
#include "Lumivast.ContentModel/Collections/Diff/EnumerableDifferences.h"
#include "Lumivast.ContentModel/Collections/Diff/IEnumerableDifferentiator.h"
#include "Lumivast.ContentModel/Collections/IEqualityComparer.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Lumivast::ContentModel::Collections::Diff {

//! Compares two sequences with two equalities: the identity comparer tells whether two objects
//! are the same entity, the equality comparer whether they have the same content. An object of
//! the new sequence is unchanged when an old one equals it (and is not a different entity),
//! modified when an old one is the same entity with other content, added when no old one is its
//! partner; an old object without a partner is removed. With the default comparers (identity is
//! equality) nothing is ever modified. The comparison is quadratic and runs synchronously; the
//! task it returns has completed. The untyped form, `DefaultEnumerableDifferentiator<>`,
//! compares objects and ignores null objects on both sides. Holds no state of its own during a
//! comparison, so one instance may compare on several threads at once. The result refuses an
//! object only when one of the same content and the same entity has been placed already.
template <typename T = BoxedObject>
class DefaultEnumerableDifferentiator : public IEnumerableDifferentiator<T>
{
public:
    using Comparer = std::shared_ptr<const IEqualityComparer<T>>;

    //! A null `equalityComparer` is the default equality of `T`; a null `identityComparer` is
    //! the equality comparer.
    explicit DefaultEnumerableDifferentiator(Comparer equalityComparer = nullptr,
                                             Comparer identityComparer = nullptr)
        : _equalityComparer(equalityComparer ? std::move(equalityComparer)
                                             : DefaultEqualityComparer<T>::Instance())
        , _identityComparer(identityComparer ? std::move(identityComparer) : _equalityComparer)
    {
    }

    //! Tells whether two objects are the same entity.
    [[nodiscard]] const Comparer& IdentityComparer() const noexcept { return _identityComparer; }
    //! Tells whether two objects have the same content.
    [[nodiscard]] const Comparer& EqualityComparer() const noexcept { return _equalityComparer; }

    [[nodiscard]] QCoro::Task<std::shared_ptr<IEnumerableDifferences<T>>> FindDifferences(
        const std::vector<T>& oldObjects, const std::vector<T>& newObjects) override
    {
        return Completed(Compare(oldObjects, newObjects));
    }

    //! Whether the identity comparer finds the two objects the same entity; no answer without
    //! an identity comparer.
    [[nodiscard]] virtual std::optional<bool> IsIdentical(const T& sourceObject,
                                                          const T& targetObject) const
    {
        if (!_identityComparer)
            return std::nullopt;
        return _identityComparer->Equals(sourceObject, targetObject);
    }

protected:
    //! For derived comparisons that decide identity by themselves: a null comparer leaves
    //! `IsIdentical` without an answer.
    void SetIdentityComparer(Comparer identityComparer) noexcept
    {
        _identityComparer = std::move(identityComparer);
    }

    [[nodiscard]] std::shared_ptr<EnumerableDifferences<T>> Compare(const std::vector<T>& oldObjects,
                                                                    const std::vector<T>& newObjects) const
    {
        const std::vector<T> oldList = WithoutNulls(oldObjects);
        std::vector<T> pending = WithoutNulls(newObjects);
        auto result = std::make_shared<EnumerableDifferences<T>>(PlacementComparer());
        for (const T& oldItem : oldList) {
            bool partnered = false;
            // From the end, so that taking a partner out does not shift the ones still to scan;
            // one old object may take several new partners.
            for (std::size_t index = pending.size(); index-- > 0;) {
                const T& newItem = pending[index];
                const std::optional<bool> identical = IsIdentical(oldItem, newItem);
                const bool equal = _equalityComparer->Equals(oldItem, newItem);
                if (equal && identical.value_or(true))
                    result->ItemUnmodified(newItem);
                else if (identical.value_or(false))
                    result->ItemModified(newItem);
                else
                    continue;
                pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
                partnered = true;
            }
            if (!partnered)
                result->ItemRemoved(oldItem);
        }
        for (const T& newItem : pending)
            result->ItemAdded(newItem);
        return result;
    }

private:
    // Two objects are the same placement only when they have the same content and are the same
    // entity. Content alone would refuse a second entity whose content happens to equal an
    // entity placed before, and so drop it from the result.
    class SameEntityAndContent final : public IEqualityComparer<T>
    {
    public:
        SameEntityAndContent(Comparer equality, Comparer identity)
            : _equality(std::move(equality))
            , _identity(std::move(identity))
        {
        }
        [[nodiscard]] bool Equals(const T& x, const T& y) const override
        {
            return _equality->Equals(x, y) && _identity->Equals(x, y);
        }
        [[nodiscard]] std::size_t GetHashCode(const T& obj) const override
        {
            return _equality->GetHashCode(obj);
        }

    private:
        Comparer _equality;
        Comparer _identity;
    };

    [[nodiscard]] Comparer PlacementComparer() const
    {
        if (!_identityComparer || _identityComparer == _equalityComparer)
            return _equalityComparer;
        return std::make_shared<const SameEntityAndContent>(_equalityComparer, _identityComparer);
    }

    static std::vector<T> WithoutNulls(const std::vector<T>& objects)
    {
        if constexpr (std::is_same_v<T, BoxedObject>) {
            std::vector<T> present;
            present.reserve(objects.size());
            for (const T& object : objects) {
                if (!object.IsNull())
                    present.push_back(object);
            }
            return present;
        } else {
            return objects;
        }
    }

    static QCoro::Task<std::shared_ptr<IEnumerableDifferences<T>>> Completed(
        std::shared_ptr<IEnumerableDifferences<T>> differences)
    {
        co_return differences;
    }

    Comparer _equalityComparer;
    Comparer _identityComparer;
};

} // namespace Lumivast::ContentModel::Collections::Diff
