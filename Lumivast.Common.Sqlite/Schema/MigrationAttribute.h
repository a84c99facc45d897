#pragma once

#include "Lumivast.Common/Attributes/Attribute.h"

#include <cstdint>

namespace Lumivast::Common::Sqlite::Schema {

//! Marks a migration step with the schema version it leads to: a step with target N turns a
//! database of the previous version into version N. Inherited by derived step types.
class MigrationAttribute final : public Attributes::Attribute
{
public:
    explicit MigrationAttribute(std::uint32_t targetVersion) noexcept : _targetVersion(targetVersion) {}

    [[nodiscard]] std::uint32_t TargetVersion() const noexcept { return _targetVersion; }

private:
    std::uint32_t _targetVersion;
};

} // namespace Lumivast::Common::Sqlite::Schema
