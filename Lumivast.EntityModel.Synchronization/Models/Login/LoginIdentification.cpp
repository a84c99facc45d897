/*
 * Stores the credentials and refuses null texts on construction.
 */
#include "Lumivast.EntityModel.Synchronization/Models/Login/LoginIdentification.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::EntityModel::Synchronization::Models::Login {

LoginIdentification::LoginIdentification(QString userName, QString password)
    : _userName(std::move(userName))
    , _password(std::move(password))
{
    // Tests the members, because the parameters have been moved from. isNull lets "" through,
    // where isEmpty would refuse it.
    if (_userName.isNull())
        throw Common::System::ArgumentNullException(QStringLiteral("userName"));
    if (_password.isNull())
        throw Common::System::ArgumentNullException(QStringLiteral("password"));
}

} // namespace Lumivast::EntityModel::Synchronization::Models::Login
