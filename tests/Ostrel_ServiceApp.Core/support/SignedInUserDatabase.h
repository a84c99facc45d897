#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/AppEntityDefinition.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/OstrelAppSchemaManager.h"

#include "Lumivast.Common.Sqlite/ISchemaManager.h"
#include "Lumivast.Common/Net/Http/HttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleStatusConstraints.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/ActiveUser.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/DbConnection.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/TemporaryDatabaseFolder.h"

#include <QUuid>

#include <memory>

namespace Ostrel_ServiceApp::Core::Tests {

//! The user service as the domain sees it: a signed-in user with an open user database, or
//! nobody. Only the current user and its database bundle are served.
class SignedInUserService final : public Lumivast::EntityModel::Synchronization::Services::User::IUserService
{
public:
    ActiveUserDataPtr Current;

    QCoro::Task<> SetCurrentUser(Lumivast::EntityModel::Synchronization::Models::Login::AuthenticationPtr) override
    {
        throw std::logic_error("not used by the domain");
    }
    // A copy: a coroutine returning the member itself would move it out.
    QCoro::Task<ActiveUserDataPtr> GetCurrentActiveUser() override { co_return ActiveUserDataPtr(Current); }
    ActiveUserDataPtr TryGetCurrentActiveUser() const override { return Current; }
    QCoro::Task<IUserPtr> GetCurrentUser() override { co_return IUserPtr(); }
    QCoro::Task<> RemoveCurrentActiveUser() override
    {
        Current.reset();
        co_return;
    }
    QCoro::Task<IUserPtr> GetDBUser() override { co_return IUserPtr(); }
};

//! A signed-in user with the application's user database on a real file in a temporary folder,
//! created by the application's schema, and the bundle the domain services write through.
class SignedInUserDatabase
{
public:
    using Connection = std::shared_ptr<Lumivast::Common::Sqlite::Database::SQLiteAsyncConnectionExt>;

    SignedInUserDatabase()
    {
        Definitions->SetupEntities();
        const Shared::Services::Sync::OstrelAppSchemaManager schemas(Definitions);
        Lumivast::Testing::WaitFor(schemas.UserManager()->Update(Connection_));
        const auto syncConnection = Folder.Open();
        auto bundle = Lumivast::EntityModel::Synchronization::Services::Database::DbConnection::CreateUserConnection(
            UserId, Lumivast::EntityModel::Synchronization::Implementations::SimpleStatusConstraints::DefaultCollection(),
            Connection_, Definitions->CreateEntityManager(Connection_), syncConnection,
            Definitions->CreateEntityManager(syncConnection));
        auto user = std::make_shared<Lumivast::EntityModel::Synchronization::Models::Database::User::ActiveUser>();
        user->UserId = UserId;
        Users->Current = std::make_shared<Lumivast::EntityModel::Synchronization::Models::Database::User::ActiveUserData>();
        Users->Current->User = std::move(user);
        Users->Current->UserConnection = std::move(bundle);
    }

    //! Stores a row as the server's (state "ok"), past the sync-state layer.
    template <typename T>
    std::shared_ptr<T> Seed(std::shared_ptr<T> row, const QString& status = QStringLiteral("ok"))
    {
        if (row->Id.isNull())
            row->Id = QUuid::createUuid();
        row->SyncStatus = status;
        Lumivast::Testing::WaitFor(Connection_->InsertAsync(row));
        return row;
    }

    //! The row as stored, whatever its state; null when there is none.
    template <typename T>
    std::shared_ptr<T> Stored(const QUuid& id)
    {
        return Lumivast::Testing::WaitFor(
            Connection_->FindAsync<T>(Lumivast::Common::Sqlite::Database::SqlValueTraits<QUuid>::ToSql(id)));
    }

    [[nodiscard]] const Connection& Database() const { return Connection_; }

    Lumivast::Testing::TemporaryDatabaseFolder Folder;
    const QUuid UserId = QUuid::createUuid();
    std::shared_ptr<Shared::Services::Sync::AppEntityDefinition> Definitions =
        std::make_shared<Shared::Services::Sync::AppEntityDefinition>(
            std::make_shared<Lumivast::Common::Net::Http::HttpClientProvider>());
    std::shared_ptr<SignedInUserService> Users = std::make_shared<SignedInUserService>();

private:
    Connection Connection_ = Folder.Open();
};

} // namespace Ostrel_ServiceApp::Core::Tests
