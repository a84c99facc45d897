#pragma once

#include "Lumivast.EntityModel.Synchronization/EntityManagement/Generics/ISyncStateEntityRepository.h"
#include "Lumivast.EntityModel.Synchronization/EntityManagement/ISyncStateEntityManager.h"
#include "Lumivast.EntityModel.Synchronization/Exceptions/NoSignedInUserException.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/DbConnection.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserServiceExtension.h"

#include "Lumivast.Common/Linq/Expressions/Expr.h"
#include "Lumivast.Common/SimpleContracts.h"

#include <QCoro/QCoroTask>
#include <QUuid>

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! How the domain services reach the signed-in user's rows: the sync-state repository of a record
//! type over the user's database, looked up anew on every call, and the create-or-update rule
//! that every save of the domain follows.
class UserRepositories
{
public:
    UserRepositories() = delete;

    template <typename T>
    using RepositoryPtr =
        std::shared_ptr<Lumivast::EntityModel::Synchronization::EntityManagement::Generics::ISyncStateEntityRepository<T>>;

    using ConnectionPtr = std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::Database::DbConnection>;

    //! The signed-in user's database bundle. NoSignedInUserException when nobody is signed in.
    [[nodiscard]] static QCoro::Task<ConnectionPtr> Connection(
        Lumivast::EntityModel::Synchronization::Services::User::IUserService& userService)
    {
        using Lumivast::EntityModel::Synchronization::Services::User::IUserServiceExtension;
        QCoro::Task<IUserServiceExtension::DbConnectionPtr> opened = IUserServiceExtension::GetUserConnection(userService);
        IUserServiceExtension::DbConnectionPtr connection = co_await std::move(opened);
        if (!connection)
            throw Lumivast::EntityModel::Synchronization::Exceptions::NoSignedInUserException();
        co_return connection;
    }

    //! The repository of T in that bundle; ArgumentNullException when the database does not know T.
    template <typename T>
    [[nodiscard]] static RepositoryPtr<T> In(const Lumivast::EntityModel::Synchronization::Services::Database::DbConnection& connection)
    {
        return Lumivast::Common::SimpleContracts::NotNull(connection.SyncStateEntityManager()->template RepositoryFor<T>());
    }

    //! The repository of T in the signed-in user's database. NoSignedInUserException when nobody
    //! is signed in; ArgumentNullException when the database does not know T.
    template <typename T>
    [[nodiscard]] static QCoro::Task<RepositoryPtr<T>> For(
        Lumivast::EntityModel::Synchronization::Services::User::IUserService& userService)
    {
        QCoro::Task<ConnectionPtr> opened = Connection(userService);
        const ConnectionPtr connection = co_await std::move(opened);
        co_return In<T>(*connection);
    }

    //! A record whose Id is the all-zero GUID is new: it gets a new random GUID and is inserted
    //! itself (marked "insert"). Otherwise the stored row with that Id gets the fields that
    //! `copy(from, onto)` copies and is updated (marked "update" unless it waits for its upload
    //! already); when no such row is visible nothing is written. Answers the record's Id. The
    //! lookup and the write are separate statements.
    template <typename T, typename Copy>
    [[nodiscard]] static QCoro::Task<QUuid> CreateOrUpdate(RepositoryPtr<T> repository, std::shared_ptr<T> record, Copy copy)
    {
        Lumivast::Common::SimpleContracts::NotNull(record);
        if (record->Id.isNull()) {
            record->Id = QUuid::createUuid();
            QCoro::Task<bool> inserted = repository->Insert(record);
            (void)co_await std::move(inserted);
            co_return record->Id;
        }
        QCoro::Task<std::shared_ptr<T>> fetched = repository->FetchOne(Lumivast::Common::Linq::Expressions::Col(&T::Id) == record->Id);
        const std::shared_ptr<T> stored = co_await std::move(fetched);
        if (stored) {
            copy(static_cast<const T&>(*record), *stored);
            QCoro::Task<bool> updated = repository->Update(stored);
            (void)co_await std::move(updated);
        }
        co_return record->Id;
    }
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
