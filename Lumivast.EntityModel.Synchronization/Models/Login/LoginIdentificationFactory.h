#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Login/ILoginIdentificationFactory.h"

namespace Lumivast::EntityModel::Synchronization::Models::Login {

//! A LoginIdentification of the user name and the password; the additional values do not enter
//! the body.
class LoginIdentificationFactory final : public ILoginIdentificationFactory
{
public:
    [[nodiscard]] ILoginIdentificationPtr Create(const QString& userName, const QString& password,
                                                 const QVariantMap& additionalValues) const override;
};

} // namespace Lumivast::EntityModel::Synchronization::Models::Login
