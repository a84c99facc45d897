/*
 * Answers the configuration questions of the production build on top of BaseConfiguration, with
 * the base address held in memory.
 */
#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/BaseConfiguration.h"

namespace Lumivast::EntityModel::Synchronization::Services::Configuration {

//! The production server. The base address is known only after SetBaseUrl on this instance.
class LiveConfiguration : public BaseConfiguration
{
public:
    LiveConfiguration() = default;

    [[nodiscard]] QString BaseUrl() const override { return _baseUrl; }
    void SetBaseUrl(const QString& baseUrl) override;
    [[nodiscard]] QString VersionVariantString() const override { return QStringLiteral(""); }
    [[nodiscard]] QString ShortVersionVariantString() const override { return QStringLiteral(""); }
    [[nodiscard]] bool IsDevAreaVisible() const override { return false; }
    [[nodiscard]] QString MetaServerUrl() const override { return DefaultMetaServerUrl(); }

private:
    // Null until SetBaseUrl succeeds, which is how BaseUrl() tells that no address is known.
    // Unlike the address of DevConfiguration it is not stored, so it ends with the instance.
    QString _baseUrl;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Configuration
