#pragma once

#include "Lumivast.ContentModel/IAsyncCountable.h"
#include "Lumivast.EntityModel/IEntityDeleting.h"
#include "Lumivast.EntityModel/IEntityFetching.h"
#include "Lumivast.EntityModel/IEntityInserting.h"
#include "Lumivast.EntityModel/IEntityUpdating.h"

namespace Lumivast::EntityModel {

//! The untyped twin of Generics::IEntityRepository: the form in which entity managers register
//! repositories by type.
class IEntityRepository : public IEntityFetching,
                          public virtual ContentModel::IAsyncCountable,
                          public IEntityInserting,
                          public IEntityUpdating,
                          public IEntityDeleting
{
public:
    using IEntityFetching::Count;
    using IEntityFetching::ObjectList;
};

} // namespace Lumivast::EntityModel
