#pragma once

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.ContentModel/BoxedObject.h"
#include "Lumivast.ContentModel/Querying/FilterCombinationOperator.h"
#include "Lumivast.ContentModel/Querying/PropertyFilterExpression.h"
#include "Lumivast.ContentModel/Querying/ValueComparisionType.h"
#include "Lumivast.ContentModel/detail/ObjectText.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Lumivast::ContentModel::Querying {

//! A condition on the properties of plain objects: property filters and nested predicates,
//! joined by one operator (all must hold under And, one under Or). Built like an immutable value:
//! every `Where` returns a modified copy and leaves the predicate it was called on unchanged; the
//! copies share the filter and sub-predicate objects. `Predicate<TImplementation>` is the base of
//! a concrete predicate class `TImplementation` (creatable without arguments) that the `Where`
//! operations return; `Predicate<>` is the plain predicate. Not synchronised.
template <typename... TImplementation>
class Predicate;

template <typename TImplementation>
class Predicate<TImplementation>
{
public:
    using Filter = std::shared_ptr<PropertyFilterExpression<>>;
    using SubPredicate = std::shared_ptr<TImplementation>;

    Predicate() = default;
    explicit Predicate(FilterCombinationOperator filterCombining)
        : _filterCombining(filterCombining)
    {
    }
    virtual ~Predicate() = default;
    Predicate(const Predicate&) = default;
    Predicate& operator=(const Predicate&) = default;

    [[nodiscard]] const std::vector<Filter>& Filters() const noexcept { return _filters; }
    void SetFilters(std::vector<Filter> filters) { _filters = std::move(filters); }
    [[nodiscard]] const std::vector<SubPredicate>& SubPredicates() const noexcept
    {
        return _subPredicates;
    }
    void SetSubPredicates(std::vector<SubPredicate> subPredicates)
    {
        _subPredicates = std::move(subPredicates);
    }
    [[nodiscard]] FilterCombinationOperator FilterCombining() const noexcept
    {
        return _filterCombining;
    }

    //! A copy with the filter "`propertyName` `comparisionType` `value`" added.
    //! ArgumentNullException("propertyName") or ("value") for a null name or value.
    template <typename TValue>
    [[nodiscard]] TImplementation Where(const QString& propertyName, TValue value,
                                        ValueComparisionType comparisionType) const
    {
        if (propertyName.isNull())
            throw Common::System::ArgumentNullException(QStringLiteral("propertyName"));
        if (Box(value).IsNull())
            throw Common::System::ArgumentNullException(QStringLiteral("value"));
        // Characters are kept as a text.
        using Stored = std::conditional_t<std::is_convertible_v<TValue, const char*>, QString, TValue>;
        return Where(std::make_shared<PropertyFilterExpression<Stored>>(propertyName, Stored(std::move(value)),
                                                                        comparisionType));
    }
    //! A copy with `filter` added; ArgumentNullException("filter") for null.
    [[nodiscard]] TImplementation Where(Filter filter) const
    {
        if (!filter)
            throw Common::System::ArgumentNullException(QStringLiteral("filter"));
        TImplementation copy = Clone();
        copy._filters.push_back(std::move(filter));
        return copy;
    }
    //! A copy with `subPredicate` added; ArgumentNullException("subPredicate") for null.
    [[nodiscard]] TImplementation Where(SubPredicate subPredicate) const
    {
        if (!subPredicate)
            throw Common::System::ArgumentNullException(QStringLiteral("subPredicate"));
        TImplementation copy = Clone();
        copy._subPredicates.push_back(std::move(subPredicate));
        return copy;
    }

    //! A new predicate with new lists holding the same filters and sub-predicates, and the same
    //! operator.
    [[nodiscard]] virtual TImplementation Clone() const
    {
        TImplementation copy;
        Predicate& base = copy;
        base._filters = _filters;
        base._subPredicates = _subPredicates;
        base._filterCombining = _filterCombining;
        return copy;
    }

    //! Whether there is any filter or sub-predicate.
    [[nodiscard]] bool Any() const noexcept { return !_filters.empty() || !_subPredicates.empty(); }

    //! The filters, then each sub-predicate in parentheses, joined by " And " or " Or ".
    [[nodiscard]] virtual QString ToString() const
    {
        QStringList parts;
        for (const Filter& filter : _filters)
            parts.push_back(filter->ToString());
        for (const SubPredicate& subPredicate : _subPredicates)
            parts.push_back(QStringLiteral("(%1)").arg(subPredicate->ToString()));
        return parts.join(QStringLiteral(" %1 ").arg(ContentModel::detail::ObjectText(_filterCombining)));
    }

private:
    std::vector<Filter> _filters;
    std::vector<SubPredicate> _subPredicates;
    FilterCombinationOperator _filterCombining = FilterCombinationOperator::And;
};

//! The plain predicate.
template <>
class Predicate<> final : public Predicate<Predicate<>>
{
public:
    using Predicate<Predicate<>>::Predicate;
};

} // namespace Lumivast::ContentModel::Querying
