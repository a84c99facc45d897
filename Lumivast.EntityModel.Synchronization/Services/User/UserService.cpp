#include "Lumivast.EntityModel.Synchronization/Services/User/UserService.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/User.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/UserRole.h"
#include "Lumivast.EntityModel.Synchronization/Models/Login/AuthenticationExtensions.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/DbConnection.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/ActiveUserTokenProtection.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::EntityModel::Synchronization::Services::User {

using Common::Debugging::Logger;
using Database::DbConnection;
using Models::Database::User::ActiveUser;
using Models::Database::User::ActiveUserData;
using Models::Database::User::UserRole;
using Models::Login::Authentication;
using Models::Login::AuthenticationExtensions;
using Models::Login::AuthenticationPtr;
using AsyncConnection = DbConnection::AsyncConnection;
using UserRow = Models::Database::User::User;

namespace {

bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// The first row of T in the connection's table, or null.
template <typename T>
QCoro::Task<std::shared_ptr<T>> FirstRow(AsyncConnection connection)
{
    QCoro::Task<std::vector<std::shared_ptr<T>>> query =
        connection->Table<T>().Take(1).ToListAsync();
    std::vector<std::shared_ptr<T>> rows = co_await std::move(query);
    co_return rows.empty() ? nullptr : rows.front();
}

} // namespace

UserService::UserService(std::shared_ptr<Database::IDatabaseService> databaseService,
                         std::shared_ptr<const ActiveUserTokenProtection> tokenProtection)
    : _databaseService(Common::SimpleContracts::NotNull(std::move(databaseService)))
    , _tokenProtection(tokenProtection ? std::move(tokenProtection)
                                       : std::make_shared<const ActiveUserTokenProtection>())
{
}

std::uint64_t UserService::SetCurrent(ActiveUserDataPtr value)
{
    std::lock_guard guard(_mutex);
    _currentActiveUser = std::move(value);
    return ++_generation;
}

bool UserService::IsCurrentGeneration(std::uint64_t generation) const
{
    std::lock_guard guard(_mutex);
    return _generation == generation;
}

IUserService::ActiveUserDataPtr UserService::TryGetCurrentActiveUser() const
{
    std::lock_guard guard(_mutex);
    return _currentActiveUser;
}

bool UserService::AuthenticationIsNull(const AuthenticationPtr& authentication) noexcept
{
    return authentication == nullptr;
}

QCoro::Task<> UserService::SetCurrentUser(AuthenticationPtr authentication)
{
    if (AuthenticationIsNull(authentication)) {
        SetCurrent(nullptr);
        PublishAuthenticationChangedEvent(nullptr);
        co_return;
    }

    if (!authentication->SpecificUser) {
        // A refresh result: new tokens for whoever is signed in.
        std::uint64_t generation = 0;
        std::shared_ptr<ActiveUser> row;
        bool changeUnderWay = false;
        {
            std::lock_guard guard(_mutex);
            changeUnderWay = _changeUnderWay;
            if (!changeUnderWay && _currentActiveUser && _currentActiveUser->User) {
                // A new row, so that nobody who holds the current one sees it change.
                row = std::make_shared<ActiveUser>(*_currentActiveUser->User);
                AuthenticationExtensions::ApplyToActiveUser(*authentication, *row);
                _currentActiveUser = CreateUserData(row, _currentActiveUser->UserConnection);
                generation = ++_generation;
            }
        }
        if (changeUnderWay) {
            // The refresh began before the sign-in or sign-out now under way: its tokens belong
            // to the session that ends, so they are neither kept nor stored.
            Logger::Info(QStringLiteral("A refresh that ended during a sign-in or sign-out was dropped."));
            co_return;
        }
        if (!row) {
            Logger::Error(QStringLiteral("Could not set authentication of non existant user!"));
            co_return;
        }
        // Refreshes are stored one after the other, and only the newest is stored and announced:
        // with rotating refresh tokens an older pair announced after a newer one would make the
        // next refresh fail, and stored after it would be what the next start signs in with.
        // Sign-ins and sign-outs take the same lock and supersede every refresh before them.
        QCoro::Task<Common::Threading::AsyncLock::Releaser> locking = _saveLock.LockAsync();
        const auto saving = co_await std::move(locking);
        if (!IsCurrentGeneration(generation))
            co_return;
        QCoro::Task<> save = SaveActiveUser(row);
        co_await std::move(save);
        if (IsCurrentGeneration(generation))
            PublishAuthenticationChangedEvent(authentication);
        co_return;
    }

    // A sign-in: the user's row, database, user row and roles, in turn with the refreshes' saves.
    QCoro::Task<Common::Threading::AsyncLock::Releaser> locking = _saveLock.LockAsync();
    const auto saving = co_await std::move(locking);
    const ChangeUnderWay underWay(*this);
    std::shared_ptr<ActiveUser> row = AuthenticationExtensions::ToActiveUser(*authentication);
    QCoro::Task<ActiveUserDataPtr> create = CreateUserData(row);
    const ActiveUserDataPtr data = co_await std::move(create);
    const std::shared_ptr<UserRow> user = authentication->SpecificUser;
    QCoro::Task<> save = SaveActiveUser(row);
    co_await std::move(save);
    QCoro::Task<> saveUser = SaveUserAndRolesToDb(data->UserConnection, user, user->Roles);
    co_await std::move(saveUser);
    PublishAuthenticationChangedEvent(authentication);
}

UserService::ChangeUnderWay::ChangeUnderWay(UserService& service)
    : _service(service)
{
    std::lock_guard guard(_service._mutex);
    _service._changeUnderWay = true;
}

UserService::ChangeUnderWay::~ChangeUnderWay()
{
    std::lock_guard guard(_service._mutex);
    _service._changeUnderWay = false;
}

QCoro::Task<IUserService::ActiveUserDataPtr> UserService::CreateUserData(ActiveUserPtr user)
{
    QCoro::Task<std::shared_ptr<DbConnection>> open = _databaseService->UserConnection(user->UserId);
    std::shared_ptr<DbConnection> connection = co_await std::move(open);
    ActiveUserDataPtr data = CreateUserData(std::move(user), std::move(connection));
    SetCurrent(data);
    co_return data;
}

IUserService::ActiveUserDataPtr UserService::CreateUserData(ActiveUserPtr user, DbConnectionPtr connection)
{
    auto data = std::make_shared<ActiveUserData>();
    data->User = std::move(user);
    data->UserConnection = std::move(connection);
    return data;
}

QCoro::Task<> UserService::SaveActiveUser(ActiveUserPtr user)
{
    // The tokens are sealed first: the table never holds them in the clear.
    auto sealed = std::make_shared<ActiveUser>(*user);
    QCoro::Task<> seal = _tokenProtection->SealAsync(sealed);
    co_await std::move(seal);
    QCoro::Task<std::shared_ptr<DbConnection>> open = _databaseService->MainConnection();
    const std::shared_ptr<DbConnection> main = co_await std::move(open);
    QCoro::Task<> write = main->RunInTransaction([sealed](AsyncConnection connection) -> QCoro::Task<> {
        QCoro::Task<int> insert = connection->InsertOrReplaceAsync(sealed);
        (void)co_await std::move(insert);
    });
    co_await std::move(write);
}

QCoro::Task<> UserService::SaveUserAndRolesToDb(DbConnectionPtr userConnection, std::shared_ptr<UserRow> currentUser,
                                                std::optional<std::vector<UserRole>> currentUserRoles)
{
    QCoro::Task<> write = userConnection->RunInTransaction(
        [currentUser, currentUserRoles](AsyncConnection connection) -> QCoro::Task<> {
            QCoro::Task<int> insert = connection->InsertOrReplaceAsync(currentUser);
            (void)co_await std::move(insert);
            QCoro::Task<int> clear = connection->ExecuteAsync(QStringLiteral("delete from \"UserRole\""));
            (void)co_await std::move(clear);
            if (currentUserRoles && !currentUserRoles->empty()) {
                std::vector<std::shared_ptr<UserRole>> roles;
                for (const UserRole& role : *currentUserRoles)
                    roles.push_back(std::make_shared<UserRole>(role));
                QCoro::Task<int> insertRoles = connection->InsertAllAsync(std::move(roles));
                (void)co_await std::move(insertRoles);
            }
        });
    co_await std::move(write);
}

QCoro::Task<IUserService::ActiveUserDataPtr> UserService::GetCurrentActiveUser()
{
    if (ActiveUserDataPtr current = TryGetCurrentActiveUser())
        co_return current;
    // One load at a time: concurrent first calls share its result.
    QCoro::Task<Common::Threading::AsyncLock::Releaser> lock = _loadLock.LockAsync();
    auto releaser = co_await std::move(lock);
    // The current user is handed out as a copy: `co_return` of the member itself would move it
    // out of the service (QCoro's return_value takes an lvalue as a forwarding reference).
    std::uint64_t generation = 0;
    {
        std::lock_guard guard(_mutex);
        if (_currentActiveUser) {
            ActiveUserDataPtr current = _currentActiveUser;
            co_return current;
        }
        generation = _generation;
    }
    QCoro::Task<ActiveUserDataPtr> load = TryInitActiveUser();
    ActiveUserDataPtr loaded = co_await std::move(load);
    ActiveUserDataPtr current;
    {
        std::lock_guard guard(_mutex);
        // A sign-in or sign-out meanwhile wins over what was stored before it.
        if (_generation == generation)
            _currentActiveUser = loaded;
        current = _currentActiveUser;
    }
    co_return current;
}

QCoro::Task<IUserService::ActiveUserDataPtr> UserService::TryInitActiveUser()
{
    QCoro::Task<std::shared_ptr<DbConnection>> open = _databaseService->MainConnection();
    const std::shared_ptr<DbConnection> main = co_await std::move(open);
    QCoro::Task<std::shared_ptr<ActiveUser>> read = main->RunInTransaction<std::shared_ptr<ActiveUser>>(
        [](AsyncConnection connection) -> QCoro::Task<std::shared_ptr<ActiveUser>> {
            QCoro::Task<std::vector<std::shared_ptr<ActiveUser>>> query = connection->QueryAsync<ActiveUser>(
                QStringLiteral("select * from \"ActiveUser\" where \"Token\" is not null and \"RefreshToken\" is not null "
                               "order by \"LastLogin\" desc limit 1"));
            std::vector<std::shared_ptr<ActiveUser>> rows = co_await std::move(query);
            co_return rows.empty() ? nullptr : rows.front();
        });
    std::shared_ptr<ActiveUser> row = co_await std::move(read);
    if (!row)
        co_return ActiveUserDataPtr();
    // A token that cannot be unsealed reads as none.
    QCoro::Task<> unseal = _tokenProtection->OpenAsync(row);
    co_await std::move(unseal);
    if (IsBlank(row->RefreshToken) || IsBlank(row->Token))
        co_return ActiveUserDataPtr();

    QCoro::Task<ActiveUserDataPtr> check = CheckUserForUserData(row);
    ActiveUserDataPtr data = co_await std::move(check);
    if (data) {
        auto restored = std::make_shared<Authentication>();
        restored->AccessToken = row->Token;
        restored->RefreshToken = row->RefreshToken;
        restored->AccessTokenExpiryDate = row->ValidUntil;
        PublishAuthenticationChangedEvent(restored);
    }
    co_return data;
}

QCoro::Task<IUserService::ActiveUserDataPtr> UserService::CheckUserForUserData(ActiveUserPtr user)
{
    QCoro::Task<std::shared_ptr<DbConnection>> open = _databaseService->UserConnection(user->UserId);
    std::shared_ptr<DbConnection> connection = co_await std::move(open);
    QCoro::Task<std::shared_ptr<UserRow>> read = FirstRow<UserRow>(connection->Connection());
    const std::shared_ptr<UserRow> row = co_await std::move(read);
    if (row)
        co_return CreateUserData(std::move(user), std::move(connection));
    QCoro::Task<> close = _databaseService->CloseUserConnection(user->UserId);
    co_await std::move(close);
    co_return ActiveUserDataPtr();
}

QCoro::Task<IUserService::IUserPtr> UserService::GetCurrentUser()
{
    QCoro::Task<ActiveUserDataPtr> current = GetCurrentActiveUser();
    const ActiveUserDataPtr data = co_await std::move(current);
    if (!data || !data->UserConnection)
        co_return IUserPtr();
    const AsyncConnection connection = data->UserConnection->Connection();
    QCoro::Task<std::shared_ptr<UserRow>> read = FirstRow<UserRow>(connection);
    std::shared_ptr<UserRow> user = co_await std::move(read);
    if (!user)
        co_return IUserPtr();
    QCoro::Task<std::vector<std::shared_ptr<UserRole>>> readRoles = connection->Table<UserRole>().ToListAsync();
    const std::vector<std::shared_ptr<UserRole>> roles = co_await std::move(readRoles);
    std::vector<UserRole> values;
    for (const auto& role : roles)
        values.push_back(*role);
    user->Roles = std::move(values);
    co_return IUserPtr(std::move(user));
}

QCoro::Task<> UserService::RemoveCurrentActiveUser()
{
    QCoro::Task<ActiveUserDataPtr> current = GetCurrentActiveUser();
    if (const ActiveUserDataPtr found = co_await std::move(current); !found || !found->User)
        co_return;
    // In turn with the refreshes' saves: one being stored ends first, one stored later finds
    // itself superseded, and one that ends meanwhile is dropped, so no refresh that began before
    // the sign-out writes or announces its tokens after it.
    QCoro::Task<Common::Threading::AsyncLock::Releaser> locking = _saveLock.LockAsync();
    const auto saving = co_await std::move(locking);
    const ChangeUnderWay underWay(*this);
    // The row as it stands now: a refresh stored while the sign-out waited renewed it.
    const ActiveUserDataPtr data = TryGetCurrentActiveUser();
    if (!data || !data->User)
        co_return;
    auto row = std::make_shared<ActiveUser>(*data->User);
    row->Token = QString();
    row->RefreshToken = QString();
    row->ProtectedToken = QString();
    row->ProtectedRefreshToken = QString();
    QCoro::Task<std::shared_ptr<DbConnection>> open = _databaseService->MainConnection();
    const std::shared_ptr<DbConnection> main = co_await std::move(open);
    QCoro::Task<> write = main->RunInTransaction([row](AsyncConnection connection) -> QCoro::Task<> {
        QCoro::Task<int> update = connection->UpdateAsync(row);
        (void)co_await std::move(update);
    });
    co_await std::move(write);
    QCoro::Task<> forget = _tokenProtection->ForgetAsync(row->UserId);
    co_await std::move(forget);
    // Signed out means signed out: nothing may go on as this user in this process either.
    SetCurrent(nullptr);
}

QCoro::Task<IUserService::IUserPtr> UserService::GetDBUser()
{
    const ActiveUserDataPtr current = TryGetCurrentActiveUser();
    if (!current || !current->User)
        co_return IUserPtr();
    QCoro::Task<std::shared_ptr<DbConnection>> open = _databaseService->UserConnection(current->User->UserId);
    const std::shared_ptr<DbConnection> connection = co_await std::move(open);
    QCoro::Task<std::shared_ptr<UserRow>> read = FirstRow<UserRow>(connection->Connection());
    std::shared_ptr<UserRow> user = co_await std::move(read);
    co_return IUserPtr(std::move(user));
}

} // namespace Lumivast::EntityModel::Synchronization::Services::User
