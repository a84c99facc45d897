/*
 * Answers the configuration questions of the quality-assurance build on top of BaseConfiguration,
 * with the base address held in memory.
 */
#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/BaseConfiguration.h"

namespace Lumivast::EntityModel::Synchronization::Services::Configuration {

//! The quality-assurance server. The base address is known only after SetBaseUrl on this instance.
class QsConfiguration : public BaseConfiguration
{
public:
    QsConfiguration() = default;

    [[nodiscard]] QString BaseUrl() const override { return _baseUrl; }
    void SetBaseUrl(const QString& baseUrl) override;
    [[nodiscard]] QString VersionVariantString() const override { return QStringLiteral("QS Version"); }
    [[nodiscard]] QString ShortVersionVariantString() const override { return QStringLiteral("qs"); }
    [[nodiscard]] bool IsDevAreaVisible() const override { return true; }
    [[nodiscard]] QString MetaServerUrl() const override { return DefaultMetaServerUrl(); }

private:
    // Null until SetBaseUrl succeeds, so BaseUrl() is null before that. Each instance has its own
    // address, and a new one has to be given after a restart because nothing is stored.
    QString _baseUrl;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Configuration
