#pragma once

// The user database of the blob services on real files: the engine's database service over a
// temporary folder with Blob as the registered record, a user service that hands out its user
// bundle, and a blob folder behind a path service.

#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleStatusConstraints.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/Blob/Blob.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/ActiveUserData.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/LastSuccessfulSyncDate.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobPathService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/AppSchemaManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/DatabaseService.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"
#include "tests/Lumivast.EntityModel.Synchronization/Services/Database/DatabaseTestSupport.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/TemporaryBlobFolder.h"

#include "Lumivast.EntityModel.Sqlite/SqliteEntityRepository.h"
#include "Lumivast.EntityModel.Sqlite/Transactional/SqliteTransactionable.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QTemporaryDir>

#include <optional>

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::Testing {

using BlobRecord = Models::Database::Blob::Blob;

//! The application's synchronised records, as far as the blob services need them: Blob.
class BlobEntityDefinition : public IAppEntityDefinition
{
public:
    [[nodiscard]] std::vector<Common::Sqlite::Database::RecordType> EntityTypes() const override
    {
        return {Common::Sqlite::Database::RecordType::Of<BlobRecord>()};
    }
    [[nodiscard]] std::shared_ptr<EntityModel::Implementations::EntityManager>
    CreateEntityManager(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection) const override
    {
        auto manager = std::make_shared<EntityModel::Implementations::EntityManager>(
            std::make_shared<EntityModel::Sqlite::Transactional::SqliteTransactionable>(connection));
        manager->AddRepository(std::make_shared<EntityModel::SQLite::SqliteEntityRepository<BlobRecord>>(connection));
        return manager;
    }
};

//! The signed-in user as the blob services see it: the user bundle of the database service, none
//! once signed out.
class BlobUserService : public User::IUserService
{
public:
    BlobUserService(std::shared_ptr<Database::DatabaseService> databases, QUuid userId)
        : _databases(std::move(databases)), _userId(userId)
    {
    }
    void SignOut() { _signedIn = false; }
    [[nodiscard]] const QUuid& UserId() const noexcept { return _userId; }

    //! The signed-in user with the bundle of the user's database; none once signed out.
    QCoro::Task<ActiveUserDataPtr> GetCurrentActiveUser() override
    {
        if (!_signedIn)
            co_return ActiveUserDataPtr();
        auto data = std::make_shared<Models::Database::User::ActiveUserData>();
        data->User = std::make_shared<Models::Database::User::ActiveUser>();
        data->User->UserId = _userId;
        data->UserConnection = co_await _databases->UserConnection(_userId);
        co_return data;
    }

    QCoro::Task<> SetCurrentUser(Models::Login::AuthenticationPtr) override { throw Unused(); }
    ActiveUserDataPtr TryGetCurrentActiveUser() const override { throw Unused(); }
    QCoro::Task<IUserPtr> GetCurrentUser() override { throw Unused(); }
    QCoro::Task<> RemoveCurrentActiveUser() override { throw Unused(); }
    QCoro::Task<IUserPtr> GetDBUser() override { throw Unused(); }

private:
    static Common::System::NotSupportedException Unused()
    {
        return Common::System::NotSupportedException(QStringLiteral("not used by the blob services"));
    }

    std::shared_ptr<Database::DatabaseService> _databases;
    QUuid _userId;
    bool _signedIn = true;
};

//! The blob folder of the tests.
class FolderBlobPathService : public IBlobPathService
{
public:
    explicit FolderBlobPathService(QString folder) : _folder(std::move(folder)) {}
    QCoro::Task<> Save(QString folderPath, QString fileName, QByteArray stream) override
    {
        QFile file(QDir(folderPath).filePath(fileName));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(stream) != stream.size())
            throw Common::System::IOException(file.errorString());
        co_return;
    }
    // A copy: QCoro moves from a plain lvalue handed to co_return.
    QCoro::Task<QString> GetPath() override { co_return QString(_folder); }

private:
    QString _folder;
};

//! A user database with the blob table and the upload queue, and a blob folder.
class BlobDatabase
{
public:
    BlobDatabase()
    {
        if (!_databaseFolder.isValid())
            throw std::runtime_error("no temporary folder");
        auto definition = std::make_shared<BlobEntityDefinition>();
        Databases = std::make_shared<Database::DatabaseService>(
            std::make_shared<Tests::FolderPathService>(_databaseFolder.path()),
            Implementations::SimpleStatusConstraints::DefaultCollection(), definition,
            std::make_shared<Database::AppSchemaManager>(definition));
        Users = std::make_shared<BlobUserService>(Databases, QUuid::createUuid());
        Paths = std::make_shared<FolderBlobPathService>(Files.Path());
    }

    [[nodiscard]] std::shared_ptr<Database::DbConnection> Connection() const
    {
        return Lumivast::Testing::WaitFor(Databases->UserConnection(Users->UserId()));
    }
    //! A row written as it is, past the sync-state rules (as a run stores rows from the server).
    std::shared_ptr<BlobRecord> PutRow(const QString& status, const QString& checksum = QStringLiteral("00000000"),
                                       Common::System::DateTime updatedAt = Common::System::DateTime::UtcNow()) const
    {
        auto row = std::make_shared<BlobRecord>();
        row->Id = QUuid::createUuid();
        row->SyncStatus = status;
        row->Checksum = checksum;
        row->Mimetype = QStringLiteral("image/jpeg");
        row->CreatedAt = updatedAt;
        row->UpdatedAt = updatedAt;
        Lumivast::Testing::WaitFor(Connection()->Connection()->InsertAsync(row));
        return row;
    }
    //! Stores the local time of a successful run, as the run's finaliser does.
    void SetLastSuccessfulSync(Common::System::DateTime local) const
    {
        auto row = std::make_shared<Models::Database::User::LastSuccessfulSyncDate>();
        row->Timestamp = local;
        Lumivast::Testing::WaitFor(Connection()->Connection()->InsertOrReplaceAsync(row));
    }

    Lumivast::Testing::TemporaryBlobFolder Files;
    std::shared_ptr<Database::DatabaseService> Databases;
    std::shared_ptr<BlobUserService> Users;
    std::shared_ptr<FolderBlobPathService> Paths;

private:
    QTemporaryDir _databaseFolder;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::Testing
