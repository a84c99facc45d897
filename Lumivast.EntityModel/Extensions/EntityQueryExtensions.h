#pragma once

#include "Lumivast.ContentModel/Querying/SortDirection.h"
#include "Lumivast.EntityModel/Generics/IEntityQuery.h"

#include <memory>
#include <utility>

namespace Lumivast::EntityModel::Extensions {

class EntityQueryExtensions
{
public:
    EntityQueryExtensions() = delete;

    //! The query with a sort key added: ascending for Ascending, descending for every other
    //! direction.
    template <typename T>
    [[nodiscard]] static std::shared_ptr<Generics::IEntityQuery<T>>
    OrderBy(const std::shared_ptr<Generics::IEntityQuery<T>>& query,
            typename Generics::IEntityQuery<T>::OrderExpr orderExpression, ContentModel::Querying::SortDirection direction)
    {
        if (direction == ContentModel::Querying::SortDirection::Ascending)
            return query->OrderBy(std::move(orderExpression));
        return query->OrderByDescending(std::move(orderExpression));
    }
};

} // namespace Lumivast::EntityModel::Extensions
