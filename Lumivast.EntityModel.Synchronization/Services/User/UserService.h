#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Database/IDatabaseService.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"

#include "Lumivast.Common/Threading/AsyncLock.h"

#include <cstdint>
#include <mutex>

namespace Lumivast::EntityModel::Synchronization::Services::User {

class ActiveUserTokenProtection;

//! Holds the signed-in user: the active-user row in the main database (its tokens protected),
//! the user's bundle from the database service, and the user row with its roles in the user's
//! database. Every change of the authentication is announced (PublishAuthenticationChangedEvent).
//!
//! The first load of the stored user is single-flight: concurrent first calls wait for one load.
//! A sign-in or sign-out that happens while a load runs wins over the load's result. Refreshed
//! tokens are stored and announced only while they are the newest authentication: a later
//! refresh, sign-in or sign-out supersedes them. Sign-ins and sign-outs take their turn with
//! the saves of refreshes, and a refresh that ends while one is under way is dropped, so a
//! refresh that began before a sign-in or sign-out never writes or announces after it. The
//! current user may be read from any thread.
class UserService : public IUserService
{
public:
    [[nodiscard]] QCoro::Task<> SetCurrentUser(Models::Login::AuthenticationPtr authentication) override;
    [[nodiscard]] QCoro::Task<ActiveUserDataPtr> GetCurrentActiveUser() override;
    [[nodiscard]] ActiveUserDataPtr TryGetCurrentActiveUser() const override;
    [[nodiscard]] QCoro::Task<IUserPtr> GetCurrentUser() override;
    //! Clears the stored tokens of the current user and forgets the user once they are cleared,
    //! so that nothing signs in as that user any more; without a current user nothing happens.
    [[nodiscard]] QCoro::Task<> RemoveCurrentActiveUser() override;
    //! The user row of the current user's database; none without a current user.
    [[nodiscard]] QCoro::Task<IUserPtr> GetDBUser() override;

protected:
    //! Throws the NotNull failure for an absent database service. Without a token protection
    //! the tokens go to the credential store's default service.
    explicit UserService(std::shared_ptr<Database::IDatabaseService> databaseService,
                         std::shared_ptr<const ActiveUserTokenProtection> tokenProtection = nullptr);

    virtual void PublishAuthenticationChangedEvent(const Models::Login::AuthenticationPtr& authentication) = 0;

    [[nodiscard]] const std::shared_ptr<Database::IDatabaseService>& DatabaseService() const noexcept { return _databaseService; }

private:
    using ActiveUserPtr = std::shared_ptr<Models::Database::User::ActiveUser>;
    using DbConnectionPtr = std::shared_ptr<Database::DbConnection>;

    [[nodiscard]] QCoro::Task<ActiveUserDataPtr> TryInitActiveUser();
    [[nodiscard]] QCoro::Task<ActiveUserDataPtr> CheckUserForUserData(ActiveUserPtr user);
    [[nodiscard]] QCoro::Task<ActiveUserDataPtr> CreateUserData(ActiveUserPtr user);
    [[nodiscard]] static ActiveUserDataPtr CreateUserData(ActiveUserPtr user, DbConnectionPtr connection);
    [[nodiscard]] QCoro::Task<> SaveActiveUser(ActiveUserPtr user);
    [[nodiscard]] static bool AuthenticationIsNull(const Models::Login::AuthenticationPtr& authentication) noexcept;
    [[nodiscard]] static QCoro::Task<> SaveUserAndRolesToDb(DbConnectionPtr userConnection,
                                                            std::shared_ptr<Models::Database::User::User> currentUser,
                                                            std::optional<std::vector<Models::Database::User::UserRole>> currentUserRoles);

    //! Replaces the current user and answers the replacement's number; every replacement
    //! counts, so a load or a refresh that began earlier can tell that it lost.
    std::uint64_t SetCurrent(ActiveUserDataPtr value);
    [[nodiscard]] bool IsCurrentGeneration(std::uint64_t generation) const;

    //! Marks a sign-in or sign-out as under way for as long as it lives.
    class ChangeUnderWay
    {
    public:
        explicit ChangeUnderWay(UserService& service);
        ~ChangeUnderWay();
        ChangeUnderWay(const ChangeUnderWay&) = delete;
        ChangeUnderWay& operator=(const ChangeUnderWay&) = delete;

    private:
        UserService& _service;
    };

    const std::shared_ptr<Database::IDatabaseService> _databaseService;
    const std::shared_ptr<const ActiveUserTokenProtection> _tokenProtection;
    mutable std::mutex _mutex;
    ActiveUserDataPtr _currentActiveUser;
    std::uint64_t _generation = 0;
    //! A sign-in or sign-out holds _saveLock and has not ended yet.
    bool _changeUnderWay = false;
    Common::Threading::AsyncLock _loadLock;
    //! Taken by the save of each refresh and by each sign-in and sign-out, so they are stored in
    //! the order they came.
    Common::Threading::AsyncLock _saveLock;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::User
