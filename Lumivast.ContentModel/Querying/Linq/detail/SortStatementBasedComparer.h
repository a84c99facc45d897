#pragma once

#include "Lumivast.ContentModel/BoxedObject.h"
#include "Lumivast.ContentModel/Querying/Linq/detail/ItemRecord.h"
#include "Lumivast.ContentModel/Querying/SortDirection.h"
#include "Lumivast.ContentModel/Querying/SortStatement.h"
#include "Lumivast.ContentModel/Reflection.h"
#include "Lumivast.ContentModel/TypeDescription.h"

#include <vector>

namespace Lumivast::ContentModel::Querying::Linq::detail {

//! Orders items by the keys of a sort statement: the first key that tells two items apart
//! decides. A null value sorts before every other value in both directions. Each key's
//! property is looked up by name on the item's static record type; its type, an optional
//! unwrapped, must order its values.
template <typename T, typename TImplementation>
class SortStatementBasedComparer
{
public:
    using Record = RecordOf<T>;

    explicit SortStatementBasedComparer(const SortStatement<TImplementation>& statement)
        : _statement(statement.Expressions())
    {
    }

    //! Negative when `x` goes first, positive when `y` does, 0 for a tie on every key.
    [[nodiscard]] int Compare(const T& x, const T& y) const
    {
        const TypeDescription* type = &TypeDescription::Of<Record>();
        for (const auto& expression : _statement) {
            const PropertyInfo& property = Reflection::GetPropertySafe(type, expression->PropertyName());
            const TypeDescription* valueType = &property.PropertyType();
            if (valueType->NullableUnderlying() != nullptr)
                valueType = valueType->NullableUnderlying();
            Reflection::EnsureImplementsComparable(valueType);
            const int order = CompareValues(property.GetValue(detail::Record(x)),
                                            property.GetValue(detail::Record(y)),
                                            expression->Direction(), *valueType);
            if (order != 0)
                return order;
        }
        return 0;
    }

    //! Both null: 0; only `x` null: -1; only `y` null: 1; else the values' order, reversed for
    //! Descending.
    [[nodiscard]] static int CompareValues(const BoxedObject& x, const BoxedObject& y,
                                           SortDirection direction, const TypeDescription& type)
    {
        if (x.IsNull())
            return y.IsNull() ? 0 : -1;
        if (y.IsNull())
            return 1;
        return direction == SortDirection::Ascending ? type.CompareValues(x, y) : type.CompareValues(y, x);
    }

    bool operator()(const T& x, const T& y) const { return Compare(x, y) < 0; }

private:
    std::vector<typename SortStatement<TImplementation>::Expression> _statement;
};

} // namespace Lumivast::ContentModel::Querying::Linq::detail
