#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/BaseConfiguration.h"

namespace Lumivast::EntityModel::Synchronization::Services::Configuration {

//! The development server. The base address lives in the device preference "baseurl", so one
//! set through any instance reaches every instance and survives restarts; without the
//! preference it is the built-in development address. The application's own environments derive
//! from this class and replace BaseUrl.
class DevConfiguration : public BaseConfiguration
{
public:
    //! The device preference that holds the base address.
    static constexpr const char* baseUrlKey = "baseurl";

    DevConfiguration();

    [[nodiscard]] QString BaseUrl() const override;
    void SetBaseUrl(const QString& baseUrl) override;
    [[nodiscard]] QString VersionVariantString() const override { return QStringLiteral("Dev Version"); }
    [[nodiscard]] QString ShortVersionVariantString() const override { return QStringLiteral("dev"); }
    [[nodiscard]] bool IsDevAreaVisible() const override { return true; }
    [[nodiscard]] QString MetaServerUrl() const override { return DefaultMetaServerUrl(); }

    //! The built-in address of the development server.
    [[nodiscard]] static QString DefaultDevelopmentUrl()
    {
        return QStringLiteral("https://dev.master-data.example/");
    }

private:
    QString _baseUrl;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Configuration
