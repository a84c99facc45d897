#pragma once

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.ContentModel/BoxedObject.h"
#include "Lumivast.ContentModel/Querying/FilterCombinationOperator.h"
#include "Lumivast.ContentModel/Querying/Linq/detail/ItemRecord.h"
#include "Lumivast.ContentModel/Querying/Predicate.h"
#include "Lumivast.ContentModel/Querying/PropertyFilterExpression.h"
#include "Lumivast.ContentModel/Querying/ValueComparisionType.h"
#include "Lumivast.ContentModel/Reflection.h"
#include "Lumivast.ContentModel/TypeDescription.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>

namespace Lumivast::ContentModel::Querying::Linq::detail {

//! Decides whether an item satisfies a predicate. Properties are looked up on the item's static
//! record type by name, for every item and filter; nothing is cached. Under Or a predicate holds
//! when any filter or sub-predicate holds, under And when all of them do; the first element that
//! decides ends the evaluation, and a predicate without filters and sub-predicates holds for
//! nothing.
//!
//! Equal and NotEqual test for equality (a null property value equals only a null filter
//! value); GreaterThan, GreaterThanOrEqual, LessThan and LessThanOrEqual compare the property
//! value with the filter value in the type's order and hold for no null on either side. On a
//! property holding texts Equal tests whether a text equals the filter value's text (a null
//! list or a null filter value contains nothing); the ordering comparisons are not defined
//! there (NotSupportedException).
template <typename T, typename TImplementation>
class PredicateEvaluator
{
public:
    using Record = RecordOf<T>;

    PredicateEvaluator()
        : _type(&TypeDescription::Of<Record>())
    {
    }

    [[nodiscard]] bool Evaluate(const T& item, const Predicate<TImplementation>& predicate) const
    {
        if (const std::optional<bool> decided = EvaluateFilters(item, predicate))
            return *decided;
        if (const std::optional<bool> decided = EvaluateSubPredicates(item, predicate))
            return *decided;
        return false;
    }

    [[nodiscard]] std::optional<bool> EvaluateFilters(const T& item,
                                                      const Predicate<TImplementation>& predicate) const
    {
        const auto& filters = predicate.Filters();
        for (std::size_t index = 0; index < filters.size(); ++index) {
            const PropertyFilterExpression<>& filter = *filters[index];
            const PropertyInfo& property = Reflection::GetPropertySafe(_type, filter.PropertyName());
            const BoxedObject value = property.GetValue(detail::Record(item));
            const bool result = Test(property, value, filter);
            const bool last = index + 1 == filters.size() && predicate.SubPredicates().empty();
            if (const std::optional<bool> decided = TestResult(result, predicate.FilterCombining(), last))
                return decided;
        }
        return std::nullopt;
    }

    [[nodiscard]] std::optional<bool> EvaluateSubPredicates(
        const T& item, const Predicate<TImplementation>& predicate) const
    {
        const auto& subPredicates = predicate.SubPredicates();
        for (std::size_t index = 0; index < subPredicates.size(); ++index) {
            const bool result = Evaluate(item, *subPredicates[index]);
            const bool last = index + 1 == subPredicates.size();
            if (const std::optional<bool> decided = TestResult(result, predicate.FilterCombining(), last))
                return decided;
        }
        return std::nullopt;
    }

    //! Whether a text of `enumerable` equals `value` (ordinal, case-sensitive); false for none.
    [[nodiscard]] static bool EnumerableContains(const std::optional<QStringList>& enumerable,
                                                 const QString& value)
    {
        if (!enumerable.has_value() || value.isNull())
            return false;
        return enumerable->contains(value, Qt::CaseSensitive);
    }

    //! The order of a property value and a filter value of `type`: none when exactly one of
    //! them is null, 0 when both are.
    [[nodiscard]] static std::optional<int> CompareValues(const BoxedObject& value1,
                                                          const BoxedObject& value2,
                                                          const TypeDescription& type)
    {
        if (value1.IsNull() || value2.IsNull()) {
            if (value1.IsNull() && value2.IsNull())
                return 0;
            return std::nullopt;
        }
        return type.CompareValues(value1, value2);
    }

    //! Or: a true result decides true. And: a false result decides false, a true one decides
    //! true only on the predicate's last element. Anything else leaves it open.
    [[nodiscard]] static std::optional<bool> TestResult(bool value, FilterCombinationOperator combination,
                                                        bool last)
    {
        if (combination == FilterCombinationOperator::Or)
            return value ? std::optional<bool>(true) : std::nullopt;
        if (!value)
            return false;
        return last ? std::optional<bool>(true) : std::nullopt;
    }

private:
    [[nodiscard]] static bool Test(const PropertyInfo& property, const BoxedObject& value,
                                   const PropertyFilterExpression<>& filter)
    {
        const ValueComparisionType type = filter.Type();
        if (Reflection::IsStringEnumerable(&property.PropertyType())) {
            if (type != ValueComparisionType::Equal && type != ValueComparisionType::NotEqual)
                throw Common::System::NotSupportedException(
                    QStringLiteral("The property %1 holds texts; only Equal and NotEqual apply to it.")
                        .arg(property.Name()));
            const bool contained =
                EnumerableContains(property.PropertyType().Texts(value), filter.Value().ToString());
            return type == ValueComparisionType::Equal ? contained : !contained;
        }
        Reflection::EnsureImplementsComparable(&property.PropertyType());
        const std::optional<int> order = CompareValues(value, filter.Value(), property.PropertyType());
        switch (type) {
        case ValueComparisionType::Equal:
            return order == 0;
        case ValueComparisionType::NotEqual:
            return order != 0;
        case ValueComparisionType::GreaterThan:
            return value && filter.Value() && *order > 0;
        case ValueComparisionType::GreaterThanOrEqual:
            return value && filter.Value() && *order >= 0;
        case ValueComparisionType::LessThan:
            return value && filter.Value() && *order < 0;
        case ValueComparisionType::LessThanOrEqual:
            return value && filter.Value() && *order <= 0;
        }
        throw Common::System::ArgumentOutOfRangeException(QStringLiteral("Type"));
    }

    const TypeDescription* _type;
};

} // namespace Lumivast::ContentModel::Querying::Linq::detail
