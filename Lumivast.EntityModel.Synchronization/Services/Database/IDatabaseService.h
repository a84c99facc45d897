#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Database/DbConnection.h"

#include <QCoro/QCoroTask>
#include <QUuid>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::Database {

//! The engine's databases: the device-wide main database, and one user database at a time.
class IDatabaseService
{
public:
    virtual ~IDatabaseService() = default;

    //! The main bundle, opened on first use.
    [[nodiscard]] virtual QCoro::Task<std::shared_ptr<DbConnection>> MainConnection() = 0;
    //! The bundle of the user's database, opened on first use; opening another user's database
    //! first closes the current one.
    [[nodiscard]] virtual QCoro::Task<std::shared_ptr<DbConnection>> UserConnection(QUuid userId) = 0;
    //! The current user bundle, or null when none is open.
    [[nodiscard]] virtual QCoro::Task<std::shared_ptr<DbConnection>> GetCurrentUserConnection() = 0;
    //! Closes the current user bundle if it belongs to the user.
    [[nodiscard]] virtual QCoro::Task<> CloseUserConnection(QUuid userId) = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Database
