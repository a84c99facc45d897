/*
 * Answers from memory and writes the steps of a chain to one shared list, so a test can compare
 * their order across services. The fakes hold references to the caller's Calls and, where they can
 * fail, to its FaultSwitches: both have to outlive them, and a switch flipped between two calls
 * takes effect at the next. A step is recorded before its switch is looked at, so a failed step
 * shows in the list as well. Members that a chain is not expected to call throw std::logic_error.
 */
#pragma once

// Recording stand-ins for the services a synchronisation run's chain calls (upload queue, blob
// service, cache hook, log service), each with a switch that makes it fail, for the tests of the
// chain builders.

#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobService.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobUploadIdentityManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/ICacheCleaner.h"
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/IExceptionLogService.h"

#include "Lumivast.Common/System/AggregateException.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QString>
#include <QUuid>

#include <memory>
#include <stdexcept>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Testing {

// What the fakes were asked, in order.
using Calls = std::vector<QString>;

// With the defaults the steps succeed; a test sets the one that is to fail.
struct FaultSwitches
{
    bool Prepare = false;
    bool BlobSync = false;
    bool BlobList = false;
    bool LogClean = false;
};

class RecordingUploads final : public BlobServices::IBlobUploadIdentityManager
{
public:
    RecordingUploads(Calls& calls, const FaultSwitches& faults) : _calls(calls), _faults(faults) {}
    QCoro::Task<> CreateBlobUploadEntities() override
    {
        _calls.push_back(QStringLiteral("uploads.prepare"));
        // Thrown inside a coroutine, so the exception is kept in the task and comes up where the
        // task is awaited, not at the call.
        if (_faults.Prepare)
            throw Common::System::IOException(QStringLiteral("no blob table"));
        co_return;
    }
    QCoro::Task<> DeleteBlobUploadEntityByBlobId(QUuid blobId) override
    {
        _calls.push_back(QStringLiteral("uploads.delete ") + blobId.toString(QUuid::WithoutBraces));
        co_return;
    }
    // Without a co_return these are plain functions: the logic_error leaves at the call itself,
    // before there is a task to await.
    QCoro::Task<> CreateBlobUploadEntity(QUuid) override { throw std::logic_error("unused"); }
    QCoro::Task<> DeleteBlobUploadEntity(BlobUploadIdentityPtr) override { throw std::logic_error("unused"); }
    QCoro::Task<std::vector<BlobUploadIdentityPtr>> GetBlobUploadEntities() override { throw std::logic_error("unused"); }
    QCoro::Task<> DeleteBlobUploadEntities() override { throw std::logic_error("unused"); }
    QCoro::Task<> DeleteBlobUploadEntityByBlob(std::shared_ptr<Models::Database::Blob::Blob>) override
    {
        throw std::logic_error("unused");
    }

private:
    Calls& _calls;
    const FaultSwitches& _faults;
};

class RecordingBlobs final : public BlobServices::IBlobService
{
public:
    RecordingBlobs(Calls& calls, const FaultSwitches& faults) : _calls(calls), _faults(faults) {}
    QCoro::Task<> Sync(int concurrency, ContentModel::Threading::ProgressSink, std::stop_token) override
    {
        _calls.push_back(QStringLiteral("blobs.sync ") + QString::number(concurrency));
        if (_faults.BlobSync)
            throw Common::System::AggregateException(QStringLiteral("Error while syncing blobs!"), {});
        // Set after the fault check: before the first successful Sync the ids are a null pointer,
        // and a failed one leaves them as they were. Each success makes a new copy, so a list
        // handed out earlier doesn't change.
        _uploaded = std::make_shared<std::vector<QUuid>>(Uploaded);
        co_return;
    }
    QCoro::Task<std::vector<QUuid>> GetAllBlobs() override
    {
        _calls.push_back(QStringLiteral("blobs.list"));
        if (_faults.BlobList)
            throw Common::System::FormatException(QStringLiteral("notes.txt is no GUID"));
        co_return std::vector<QUuid>(InFolder);
    }
    std::shared_ptr<std::vector<QUuid>> SuccessfullyUploadedBlobIds() const override { return _uploaded; }
    QCoro::Task<BlobPtr> GetBlobForId(std::optional<QUuid>) override { throw std::logic_error("unused"); }
    QCoro::Task<> Save(QUuid, QString, QString, std::int64_t) override { throw std::logic_error("unused"); }
    QCoro::Task<std::unique_ptr<QIODevice>> GetStreamForBlob(IBlobPtr) override { throw std::logic_error("unused"); }

    // New random ids for each instance. With these defaults the blobs in the folder and the
    // uploaded one are different, so a test can tell which list an id came from.
    std::vector<QUuid> InFolder = {QUuid::createUuid(), QUuid::createUuid()};
    std::vector<QUuid> Uploaded = {QUuid::createUuid()};

private:
    Calls& _calls;
    const FaultSwitches& _faults;
    std::shared_ptr<std::vector<QUuid>> _uploaded;
};

class RecordingCache final : public BlobServices::ICacheCleaner
{
public:
    explicit RecordingCache(Calls& calls) : _calls(calls) {}
    QCoro::Task<> CleanCacheExceptFor(std::vector<QUuid> guids) override
    {
        // Records the number of ids and not the ids themselves: keeping the two of InFolder reads
        // as "cache.keep 2".
        _calls.push_back(QStringLiteral("cache.keep ") + QString::number(guids.size()));
        co_return;
    }

private:
    Calls& _calls;
};

class RecordingLogs final : public ExceptionLog::IExceptionLogService
{
public:
    RecordingLogs(Calls& calls, const FaultSwitches& faults) : _calls(calls), _faults(faults) {}
    QCoro::Task<> CleanLogsFromDatabase() override
    {
        _calls.push_back(QStringLiteral("logs.clean"));
        if (_faults.LogClean)
            throw Common::System::IOException(QStringLiteral("database is locked"));
        co_return;
    }
    std::shared_ptr<Models::Database::User::UserLog> CreateLogEntry(const Common::Debugging::Log::LogEntry&) override
    {
        throw std::logic_error("unused");
    }

private:
    Calls& _calls;
    const FaultSwitches& _faults;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Testing
