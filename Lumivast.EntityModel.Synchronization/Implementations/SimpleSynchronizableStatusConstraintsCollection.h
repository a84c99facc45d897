/*
 * Declares a collection whose answer does not depend on the record type, since its one constraints
 * object is set at construction.
 */
#pragma once

#include "Lumivast.EntityModel.Synchronization/ISynchronizableStatusConstraintsCollection.h"

namespace Lumivast::EntityModel::Synchronization::Implementations {

//! One constraints object for every record type.
class SimpleSynchronizableStatusConstraintsCollection : public ISynchronizableStatusConstraintsCollection
{
public:
    //! ArgumentNullException("constraints") for none.
    explicit SimpleSynchronizableStatusConstraintsCollection(std::shared_ptr<ISynchronizableStatusConstraints> constraints);

    using ISynchronizableStatusConstraintsCollection::ConstraintsForSynchronizable;
    // Without the using-declaration before it, this override would hide the base class's other
    // overloads of the same name.
    [[nodiscard]] std::shared_ptr<ISynchronizableStatusConstraints>
    ConstraintsForSynchronizable(std::type_index synchronizableType) const override;

private:
    // Not null once construction has succeeded; no member function replaces it.
    std::shared_ptr<ISynchronizableStatusConstraints> _constraints;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations
