#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Configuration/DevConfiguration.h"

namespace Lumivast::EntityModel::Synchronization::Services::Configuration {

//! The development server under a debug build: only the long variant name differs.
class DebugConfiguration : public DevConfiguration
{
public:
    DebugConfiguration() = default;

    [[nodiscard]] QString VersionVariantString() const override
    {
        return QStringLiteral("Debug Version");
    }
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Configuration
