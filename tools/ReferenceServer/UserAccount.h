#pragma once

#include <QJsonObject>
#include <QString>

namespace ReferenceServer {

//! A user who may sign in. User is the "user" object of the sign-in reply; the server fills in
//! what it lacks: "Id" (a new GUID), "version" (1), "created_at", "updated_at" (now),
//! "deleted_at" (null), "name" (empty), "email" (Email) and "roles" (empty).
struct UserAccount
{
    QString Email;
    QString Password;
    QJsonObject User;
};

} // namespace ReferenceServer
