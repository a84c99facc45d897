#pragma once

#include "Lumivast.Common/Attributes/Attribute.h"

#include <cstdint>

namespace Lumivast::EntityModel::Synchronization::Services::Database {

//! Documents the version of a record class's table layout. Nothing reads it.
class EntitySchemaVersionAttribute final : public Common::Attributes::Attribute
{
public:
    explicit EntitySchemaVersionAttribute(std::uint32_t version) noexcept : _version(version) {}
    [[nodiscard]] std::uint32_t Version() const noexcept { return _version; }
    //! It describes exactly one class.
    [[nodiscard]] bool IsInheritable() const noexcept override { return false; }

private:
    std::uint32_t _version;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Database
