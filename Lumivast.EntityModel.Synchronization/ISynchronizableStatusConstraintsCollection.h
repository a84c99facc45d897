/*
 * Looks up status rules by record type, with a template form for callers that know the type at
 * compile time.
 */
#pragma once

#include "Lumivast.EntityModel.Synchronization/ISynchronizableStatusConstraints.h"

#include <memory>
#include <typeindex>
#include <typeinfo>

namespace Lumivast::EntityModel::Synchronization {

//! The status constraints of each record type.
class ISynchronizableStatusConstraintsCollection
{
public:
    virtual ~ISynchronizableStatusConstraintsCollection() = default;

    [[nodiscard]] virtual std::shared_ptr<ISynchronizableStatusConstraints>
    ConstraintsForSynchronizable(std::type_index synchronizableType) const = 0;

    // Forwards to the virtual overload. A derived class that overrides that one hides this
    // template unless it adds a using declaration.
    template <typename T>
    [[nodiscard]] std::shared_ptr<ISynchronizableStatusConstraints> ConstraintsForSynchronizable() const
    {
        return ConstraintsForSynchronizable(std::type_index(typeid(T)));
    }
};

} // namespace Lumivast::EntityModel::Synchronization
