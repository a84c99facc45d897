/*
 * Moves a user's tokens between an ActiveUser row and one credential store entry, linked by a
 * random reference kept in both places. Sealing writes the entry first and only then puts the
 * reference into the row; opening reads the entry back and accepts it only if the references
 * agree. All three operations find the entry by user id and run their keychain job through the
 * same helper, which leaves the job's error for the caller to check.
 */
#include "Lumivast.EntityModel.Synchronization/Services/User/ActiveUserTokenProtection.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QCoroSignal>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <qt6keychain/keychain.h>

namespace Lumivast::EntityModel::Synchronization::Services::User {

namespace {

// The entry holds the reference written into the row, so a row restored from elsewhere (or an
// entry left from an older write) is not taken for the current one.
const QString ReferenceKey = QStringLiteral("reference");
const QString TokenKey = QStringLiteral("token");
const QString RefreshTokenKey = QStringLiteral("refresh_token");
const QString ReferencePrefix = QStringLiteral("secret-store:");

//! Runs a job to its end; the job deletes itself later.
QCoro::Task<> Run(QKeychain::Job* job)
{
    // Callers still read the job's error and data after it has finished, so the job must not
    // delete itself; JobDeleter disposes of it instead.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    // Waiting is set up before the start, so the finished signal cannot be missed.
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
}

struct JobDeleter
{
    // The awaiting coroutine can resume while the job is still emitting finished, so deletion is
    // left to the event loop rather than done at once.
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};

} // namespace

ActiveUserTokenProtection::ActiveUserTokenProtection(QString serviceName)
    : _serviceName(std::move(serviceName))
{
    if (_serviceName.isEmpty())
        throw Common::System::ArgumentNullException(QStringLiteral("serviceName"));
}

QCoro::Task<> ActiveUserTokenProtection::SealAsync(std::shared_ptr<Models::Database::User::ActiveUser> row) const
{
    if (!row)
        throw Common::System::ArgumentNullException(QStringLiteral("row"));
    // The test is for null, not for empty: an empty but non-null token is still stored. The entry
    // is removed before the references are cleared, so a failed removal leaves the row's protected
    // members as they were.
    if (row->Token.isNull() && row->RefreshToken.isNull()) {
        co_await ForgetAsync(row->UserId);
        row->ProtectedToken = QString();
        row->ProtectedRefreshToken = QString();
        co_return;
    }
    // Each seal makes a fresh reference, so a copy of the row from an earlier seal no longer
    // matches the entry once this write has replaced it.
    const QString reference = ReferencePrefix + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QJsonObject entry{{ReferenceKey, reference}};
    if (!row->Token.isNull())
        entry.insert(TokenKey, row->Token);
    if (!row->RefreshToken.isNull())
        entry.insert(RefreshTokenKey, row->RefreshToken);

    const std::unique_ptr<QKeychain::WritePasswordJob, JobDeleter> job(new QKeychain::WritePasswordJob(_serviceName));
    job->setKey(row->UserId.toString(QUuid::WithoutBraces));
    job->setBinaryData(QJsonDocument(entry).toJson(QJsonDocument::Compact));
    co_await Run(job.get());
    // Throwing here keeps the row's previous references, so it never points to an entry that was
    // not written.
    if (job->error() != QKeychain::NoError)
        throw Common::System::InvalidOperationException(
            QStringLiteral("The tokens could not be stored in the protected store: %1").arg(job->errorString()));
    // With a token but no refresh token, ProtectedToken gets the reference and
    // ProtectedRefreshToken becomes null; with both, the two columns hold the same reference.
    row->ProtectedToken = row->Token.isNull() ? QString() : reference;
    row->ProtectedRefreshToken = row->RefreshToken.isNull() ? QString() : reference;
}

QCoro::Task<> ActiveUserTokenProtection::OpenAsync(std::shared_ptr<Models::Database::User::ActiveUser> row) const
{
    if (!row)
        throw Common::System::ArgumentNullException(QStringLiteral("row"));
    // Cleared first, so every early return below leaves the row without tokens.
    row->Token = QString();
    row->RefreshToken = QString();
    // Either column may be null after sealing, so the reference is taken from whichever one is
    // set.
    const QString reference = !row->ProtectedToken.isNull() ? row->ProtectedToken : row->ProtectedRefreshToken;
    if (reference.isNull() || !reference.startsWith(ReferencePrefix))
        co_return;

    const std::unique_ptr<QKeychain::ReadPasswordJob, JobDeleter> job(new QKeychain::ReadPasswordJob(_serviceName));
    job->setKey(row->UserId.toString(QUuid::WithoutBraces));
    co_await Run(job.get());
    if (job->error() != QKeychain::NoError) {
        // A missing entry is an ordinary case and stays silent; other read errors are logged, and
        // the row is treated as having no tokens.
        if (job->error() != QKeychain::EntryNotFound)
            Common::Debugging::Logger::Warning(
                QStringLiteral("The tokens of a user could not be read from the protected store: %1").arg(job->errorString()));
        co_return;
    }
    // Data that is not a JSON object yields an empty object, whose missing reference cannot equal
    // one that starts with the prefix.
    const QJsonObject entry = QJsonDocument::fromJson(job->binaryData()).object();
    if (entry.value(ReferenceKey).toString() != reference)
        co_return;
    // Each column is checked on its own, so a token comes back only if its own column carries the
    // matching reference.
    if (row->ProtectedToken == reference && entry.value(TokenKey).isString())
        row->Token = entry.value(TokenKey).toString();
    if (row->ProtectedRefreshToken == reference && entry.value(RefreshTokenKey).isString())
        row->RefreshToken = entry.value(RefreshTokenKey).toString();
}

QCoro::Task<> ActiveUserTokenProtection::ForgetAsync(QUuid userId) const
{
    const std::unique_ptr<QKeychain::DeletePasswordJob, JobDeleter> job(new QKeychain::DeletePasswordJob(_serviceName));
    job->setKey(userId.toString(QUuid::WithoutBraces));
    co_await Run(job.get());
    // An entry that is already gone counts as success, so SealAsync can call this for a user who
    // never had stored tokens.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw Common::System::InvalidOperationException(
            QStringLiteral("The tokens could not be removed from the protected store: %1").arg(job->errorString()));
}

} // namespace Lumivast::EntityModel::Synchronization::Services::User
