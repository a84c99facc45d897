#pragma once

#include <QString>

namespace Lumivast::EntityModel::Synchronization::Services::Configuration {

//! A configuration whose base address can be replaced.
class IWriteableAppConfiguration
{
public:
    virtual ~IWriteableAppConfiguration() = default;

    //! Replaces the base address; an HTTP client that already exists keeps its own. Throws
    //! ArgumentException ("baseUrl") for an address that is not absolute, or that is not https
    //! on a host other than a loopback one: the password and the bearer token travel over it.
    virtual void SetBaseUrl(const QString& baseUrl) = 0;

protected:
    IWriteableAppConfiguration() = default;
    IWriteableAppConfiguration(const IWriteableAppConfiguration&) = default;
    IWriteableAppConfiguration& operator=(const IWriteableAppConfiguration&) = default;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Configuration
