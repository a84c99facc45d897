/*
 * Stores, reads and deletes secrets by running one QtKeychain job per call and awaiting its end.
 * Each operation builds its job with MakeJob, passes it to Run and only then looks at the job's
 * error. An absent entry is an ordinary outcome for reading and deleting; other errors become
 * SecretStoreException through Fail.
 */
#include "Ostrel_ServiceApp.Desktop/Services/KeychainSecretStore.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/SecretStoreException.h"

#include <qt6keychain/keychain.h>

#include <QCoroSignal>

#include <memory>

namespace Ostrel_ServiceApp::Desktop::Services {

using Ostrel_ServiceApp::Core::Shared::Services::SecretStoreException;

namespace {

// A job that is deleted by its owner, never by itself, and never falls back to a plain file.
template <typename Job>
std::unique_ptr<Job, void (*)(Job*)> MakeJob(const QString& service, const QString& key)
{
    // The coroutine may resume inside the job's own finished signal, so the job is released
    // through the event loop and not deleted while it is still emitting.
    auto job = std::unique_ptr<Job, void (*)(Job*)>(new Job(service), [](Job* j) { j->deleteLater(); });
    // Error and text are read after the job has finished, so it must not delete itself then.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

QCoro::Task<> Run(QKeychain::Job* job)
{
    // Set up before start, so that a job which finishes quickly is not missed.
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
}

[[noreturn]] void Fail(const QString& operation, const QKeychain::Job& job)
{
    // The text of the store names the failure; it never holds the secret.
    throw SecretStoreException(
        QStringLiteral("The credential store could not %1 '%2': %3").arg(operation, job.key(), job.errorString()));
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString serviceName)
    : _serviceName(std::move(serviceName))
{
}

QCoro::Task<> KeychainSecretStore::WriteAsync(QString key, QString value)
{
    auto job = MakeJob<QKeychain::WritePasswordJob>(_serviceName, key);
    job->setTextData(value);
    co_await Run(job.get());
    if (job->error() != QKeychain::NoError)
        Fail(QStringLiteral("store"), *job);
}

QCoro::Task<std::optional<QString>> KeychainSecretStore::ReadAsync(QString key)
{
    auto job = MakeJob<QKeychain::ReadPasswordJob>(_serviceName, key);
    co_await Run(job.get());
    // Tested before the general error, so a missing entry gives nullopt and stays distinct from a
    // stored empty text.
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        Fail(QStringLiteral("read"), *job);
    co_return job->textData();
}

QCoro::Task<> KeychainSecretStore::DeleteAsync(QString key)
{
    auto job = MakeJob<QKeychain::DeletePasswordJob>(_serviceName, key);
    co_await Run(job.get());
    // Deleting a missing entry counts as success, so a repeated delete does no harm.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        Fail(QStringLiteral("delete"), *job);
}

} // namespace Ostrel_ServiceApp::Desktop::Services
