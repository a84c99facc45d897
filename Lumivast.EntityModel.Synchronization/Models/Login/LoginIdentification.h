#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Login/ILoginIdentification.h"

namespace Lumivast::EntityModel::Synchronization::Models::Login {

//! The body of a sign-in: {"email": user name, "password": password}.
class LoginIdentification final : public ILoginIdentification
{
public:
    //! Throws ArgumentNullException ("userName", "password") for a null text; an empty one is
    //! sent as it is.
    LoginIdentification(QString userName, QString password);

    [[nodiscard]] QString UserName() const override { return _userName; }
    [[nodiscard]] QString Password() const override { return _password; }

private:
    QString _userName;
    QString _password;
};

} // namespace Lumivast::EntityModel::Synchronization::Models::Login
