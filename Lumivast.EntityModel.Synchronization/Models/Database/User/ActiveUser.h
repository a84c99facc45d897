#pragma once

#include "Lumivast.Common.Sqlite/Database/TableTraits.h"
#include "Lumivast.Common/System/DateTimeOffset.h"

#include <boost/describe.hpp>

#include <QString>
#include <QUuid>

namespace Lumivast::EntityModel::Synchronization::Models::Database::User {

//! One row per user who has signed in on the device, in the main database.
//!
//! The tokens never reach the table in the clear: `Token` and `RefreshToken` hold them in memory
//! only, and the columns "Token" and "RefreshToken" hold the protected forms
//! (`ProtectedToken`, `ProtectedRefreshToken`). ActiveUserTokenProtection seals a row before it
//! is written and opens it after it was read; a value that cannot be opened reads as no token.
//! Queries on the token columns name the protected members.
struct ActiveUser
{
    QUuid UserId;
    QString Token;
    QString RefreshToken;
    QString ProtectedToken;
    QString ProtectedRefreshToken;
    //! When the access token expires.
    Common::System::DateTimeOffset ValidUntil;
    //! The last sign-in or refresh.
    Common::System::DateTimeOffset LastLogin;
};
BOOST_DESCRIBE_STRUCT(ActiveUser, (), (UserId, Token, RefreshToken, ProtectedToken, ProtectedRefreshToken, ValidUntil, LastLogin))

} // namespace Lumivast::EntityModel::Synchronization::Models::Database::User

template <>
struct Lumivast::Common::Sqlite::Database::TableTraits<Lumivast::EntityModel::Synchronization::Models::Database::User::ActiveUser>
{
    static TableAnnotations Annotations()
    {
        using T = Lumivast::EntityModel::Synchronization::Models::Database::User::ActiveUser;
        return TableAnnotations()
            .Table(QString())
            .PrimaryKey(&T::UserId)
            .NotNull(&T::UserId)
            .Ignore(&T::Token)
            .Ignore(&T::RefreshToken)
            .Column(&T::ProtectedToken, QStringLiteral("Token"))
            .Column(&T::ProtectedRefreshToken, QStringLiteral("RefreshToken"));
    }
};
