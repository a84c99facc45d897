#pragma once

#include "Lumivast.ContentModel/IAsyncCountable.h"
#include "Lumivast.EntityModel/Generics/IEntityDeleting.h"
#include "Lumivast.EntityModel/Generics/IEntityFetching.h"
#include "Lumivast.EntityModel/Generics/IEntityInserting.h"
#include "Lumivast.EntityModel/Generics/IEntityUpdating.h"

namespace Lumivast::EntityModel::Generics {

//! Fetching, counting, inserting, updating and deleting the entities of T. Every repository of
//! the system implements the untyped IEntityRepository as well.
template <typename T>
class IEntityRepository : public IEntityFetching<T>,
                          public virtual ContentModel::IAsyncCountable,
                          public IEntityInserting<T>,
                          public IEntityUpdating<T>,
                          public IEntityDeleting<T>
{
public:
    //! The entity type, so code that gets a concrete repository can name it.
    using EntityType = T;
    using typename IEntityFetching<T>::PredicateExpr;
    using typename IEntityFetching<T>::EntityList;
    using IEntityFetching<T>::Count;
};

} // namespace Lumivast::EntityModel::Generics
