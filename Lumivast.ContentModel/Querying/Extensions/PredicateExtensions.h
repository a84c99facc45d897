#pragma once

#include "Lumivast.ContentModel/Querying/Predicate.h"
#include "Lumivast.ContentModel/Querying/PropertyFilterExpression.h"

#include <QString>

namespace Lumivast::ContentModel::Querying::Extensions {

//! Questions about what a predicate filters on.
class PredicateExtensions
{
public:
    PredicateExtensions() = delete;

    //! Whether a filter of the predicate, or failing that of a sub-predicate at any depth, names
    //! the property.
    template <typename TImplementation>
    [[nodiscard]] static bool HasFilterForProperty(const Predicate<TImplementation>& predicate,
                                                   const QString& propertyName)
    {
        for (const auto& filter : predicate.Filters()) {
            if (HasFilterForProperty(*filter, propertyName))
                return true;
        }
        for (const auto& subPredicate : predicate.SubPredicates()) {
            if (HasFilterForProperty(*subPredicate, propertyName))
                return true;
        }
        return false;
    }

    //! Whether the filter names the property (ordinal, case-sensitive).
    [[nodiscard]] static bool HasFilterForProperty(const PropertyFilterExpression<>& filter,
                                                   const QString& propertyName)
    {
        return filter.PropertyName().compare(propertyName, Qt::CaseSensitive) == 0;
    }
};

} // namespace Lumivast::ContentModel::Querying::Extensions
