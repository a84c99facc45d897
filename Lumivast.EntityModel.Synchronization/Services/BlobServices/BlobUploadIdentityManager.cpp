/*
 * Keeps a table of pending file uploads in the user's database. Blobs still marked as inserts are
 * read through the sync-state repository, each gets a record in the upload table through the plain
 * connection, and the records are later read back or deleted. Each operation asks the user service
 * for the connection anew, and nothing is cached between calls. The three deletions by id differ
 * in the column or argument they start from and share one helper that builds and runs the
 * statement.
 */
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/BlobUploadIdentityManager.h"

#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleStatusConstraints.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/detail/UserDatabase.h"

#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common/Linq/Expressions/Expr.h"
#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices {

using Common::Linq::Expressions::Col;
using Common::Sqlite::Database::SqlIdentifier;
using Models::Database::Blob::Blob;
using Models::Database::Blob::BlobUploadIdentity;

BlobUploadIdentityManager::BlobUploadIdentityManager(User::IUserServicePtr userService)
    : _userService(std::move(userService))
{
    // Tests the member because the parameter has already been moved from.
    if (!_userService)
        throw Common::System::ArgumentNullException(QStringLiteral("userService"));
}

QCoro::Task<std::vector<std::shared_ptr<Blob>>> BlobUploadIdentityManager::GetNewBlobsSinceLastSync()
{
    const auto connection = co_await detail::UserDatabase::Connection(*_userService);
    const auto repository = connection->SyncStateEntityManager()->RepositoryFor<Blob>();
    // A row in any other state is skipped, so this path queues a blob only while its row still has
    // the insert status.
    const auto query = repository->Query()->Where(Col(&Blob::SyncStatus) == Implementations::SimpleStatusConstraints::InsertStatus);
    co_return co_await query->Fetch();
}

QCoro::Task<> BlobUploadIdentityManager::CreateBlobUploadEntities()
{
    const std::vector<std::shared_ptr<Blob>> blobs = co_await GetNewBlobsSinceLastSync();
    // No transaction is opened here: if the third of five blobs fails, the loop ends with two
    // records written, and a repeated call replaces those two and goes on.
    for (const auto& blob : blobs)
        co_await CreateBlobUploadEntity(blob->Id);
}

QCoro::Task<> BlobUploadIdentityManager::CreateBlobUploadEntity(QUuid blobId)
{
    auto record = std::make_shared<BlobUploadIdentity>(blobId);
    const auto connection = co_await detail::UserDatabase::Connection(*_userService);
    co_await connection->Connection()->InsertOrReplaceAsync(std::move(record));
}

QCoro::Task<std::vector<BlobUploadIdentityManager::BlobUploadIdentityPtr>>
BlobUploadIdentityManager::GetBlobUploadEntities()
{
    const auto connection = co_await detail::UserDatabase::Connection(*_userService);
    const auto& plain = connection->Connection();
    // A table name cannot be bound as a parameter, so the mapped name is quoted into the text.
    const QString table = plain->GetMapping<BlobUploadIdentity>()->TableName();
    co_return co_await plain->QueryAsync<BlobUploadIdentity>(QStringLiteral("SELECT * FROM ") + SqlIdentifier::Quote(table));
}

QCoro::Task<> BlobUploadIdentityManager::DeleteBlobUploadEntities()
{
    const auto connection = co_await detail::UserDatabase::Connection(*_userService);
    const auto& plain = connection->Connection();
    const QString table = plain->GetMapping<BlobUploadIdentity>()->TableName();
    // Without a WHERE clause this also removes records added after the caller last read the queue.
    co_await plain->ExecuteAsync(QStringLiteral("DELETE FROM ") + SqlIdentifier::Quote(table));
}

QCoro::Task<> BlobUploadIdentityManager::DeleteBlobUploadEntity(BlobUploadIdentityPtr blobUploadIdentity)
{
    if (!blobUploadIdentity)
        throw Common::System::ArgumentNullException(QStringLiteral("blobUploadIdentity"));
    // This method is no coroutine, so a null argument throws at the call itself, not when the task
    // is awaited.
    return DeleteWhere(QStringLiteral("Id"), blobUploadIdentity->Id);
}

QCoro::Task<> BlobUploadIdentityManager::DeleteBlobUploadEntityByBlob(std::shared_ptr<Blob> blob)
{
    if (!blob)
        throw Common::System::ArgumentNullException(QStringLiteral("blob"));
    return DeleteWhere(QStringLiteral("BlobId"), blob->Id);
}

QCoro::Task<> BlobUploadIdentityManager::DeleteBlobUploadEntityByBlobId(QUuid blobId)
{
    return DeleteWhere(QStringLiteral("BlobId"), blobId);
}

// Both parameters are taken by value so that the coroutine owns them while it is suspended.
QCoro::Task<> BlobUploadIdentityManager::DeleteWhere(QString propertyName, QUuid id)
{
    const auto connection = co_await detail::UserDatabase::Connection(*_userService);
    const auto& plain = connection->Connection();
    const auto mapping = plain->GetMapping<BlobUploadIdentity>();
    const auto* column = mapping->FindColumnWithPropertyName(propertyName);
    // An unmapped property name stops here, before any SQL is run.
    if (!column)
        throw Common::System::InvalidOperationException(
            QStringLiteral("The table %1 has no column for %2.").arg(mapping->TableName(), propertyName));
    // The id is a bound value, never part of the statement's text.
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                            .arg(SqlIdentifier::Quote(mapping->TableName()), SqlIdentifier::Quote(column->Name()));
    std::vector<Common::Sqlite::Database::SqlValue> arguments{Common::Sqlite::Database::SqlValue(id)};
    // The result is discarded, so an id without a record is no error.
    co_await plain->ExecuteAsync(sql, std::move(arguments));
}

} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices
