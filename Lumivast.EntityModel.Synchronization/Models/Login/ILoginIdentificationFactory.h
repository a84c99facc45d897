/*
 * Separates the making of credentials from the code that signs in. Callers depend on this
 * interface alone and receive a shared, read-only object.
 */
#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Login/ILoginIdentification.h"

#include <QVariantMap>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Models::Login {

//! Makes the credentials of a sign-in.
class ILoginIdentificationFactory
{
public:
    virtual ~ILoginIdentificationFactory() = default;

    // The additional values leave room for credentials that need more than a name and a password;
    // an implementation may ignore them, as LoginIdentificationFactory does.
    [[nodiscard]] virtual ILoginIdentificationPtr Create(const QString& userName, const QString& password,
                                                         const QVariantMap& additionalValues) const = 0;

protected:
    ILoginIdentificationFactory() = default;
    ILoginIdentificationFactory(const ILoginIdentificationFactory&) = default;
    ILoginIdentificationFactory& operator=(const ILoginIdentificationFactory&) = default;
};

using ILoginIdentificationFactoryPtr = std::shared_ptr<ILoginIdentificationFactory>;

} // namespace Lumivast::EntityModel::Synchronization::Models::Login
