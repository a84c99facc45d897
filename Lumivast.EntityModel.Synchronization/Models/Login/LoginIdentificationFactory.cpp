/*
 * Creates the standard credentials from a user name and a password.
 */
#include "Lumivast.EntityModel.Synchronization/Models/Login/LoginIdentificationFactory.h"

#include "Lumivast.EntityModel.Synchronization/Models/Login/LoginIdentification.h"

namespace Lumivast::EntityModel::Synchronization::Models::Login {

ILoginIdentificationPtr LoginIdentificationFactory::Create(const QString& userName, const QString& password,
                                                           const QVariantMap&) const
{
    // The constructor's ArgumentNullException for a null name or password passes through to the
    // caller. The unnamed map is unused.
    return std::make_shared<const LoginIdentification>(userName, password);
}

} // namespace Lumivast::EntityModel::Synchronization::Models::Login
