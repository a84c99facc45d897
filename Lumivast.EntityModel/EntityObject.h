#pragma once

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TypeName.h"

#include <memory>
#include <type_traits>
#include <typeinfo>

namespace Lumivast::EntityModel {

//! An entity of any record type, as the untyped repository interfaces pass entities: a shared
//! record together with its type, cast back to the typed record by the repository of that type.
//! Made implicitly from any `std::shared_ptr<T>`. Cheap to copy.
class EntityObject
{
public:
    //! None.
    EntityObject() noexcept = default;

    template <typename T>
    EntityObject(std::shared_ptr<T> entity) noexcept // NOLINT(google-explicit-constructor)
        : _entity(std::const_pointer_cast<std::remove_cv_t<T>>(std::move(entity)))
        , _type(&typeid(std::remove_cv_t<T>))
    {
    }

    [[nodiscard]] bool IsNull() const noexcept { return _entity == nullptr; }
    [[nodiscard]] explicit operator bool() const noexcept { return !IsNull(); }
    //! The record type the entity was given as; `void` for none made without a type.
    [[nodiscard]] const std::type_info& Type() const noexcept { return *_type; }
    [[nodiscard]] const std::shared_ptr<void>& Pointer() const noexcept { return _entity; }

    //! The entity as a T, or null when it is another type (or none).
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> TryCast() const noexcept
    {
        if (!_entity || *_type != typeid(T))
            return nullptr;
        return std::static_pointer_cast<T>(_entity);
    }
    //! The entity as a T: none stays null; an entity of another type is an
    //! InvalidCastException.
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> Cast() const
    {
        if (!_entity)
            return nullptr;
        if (*_type != typeid(T))
            throw Common::System::InvalidCastException(
                QStringLiteral("Unable to cast object of type '%1' to type '%2'.")
                    .arg(Common::System::FullTypeName(*_type), Common::System::FullTypeName<T>()));
        return std::static_pointer_cast<T>(_entity);
    }

    //! The same record.
    [[nodiscard]] bool operator==(const EntityObject& other) const noexcept { return _entity == other._entity; }

private:
    std::shared_ptr<void> _entity;
    const std::type_info* _type = &typeid(void);
};

} // namespace Lumivast::EntityModel
