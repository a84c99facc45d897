/*
 * Answers checklist queries and saves checklist results by opening a repository or connection
 * through the user service on every call and awaiting it before the query runs. The reads chain by
 * id: a mould leads to its service group, the group to its checklists, a checklist to its entries,
 * while results are found directly by mould. Results are written along three paths: a general
 * save, an insert that yields to an existing row, and a separate update for the hardness choice,
 * which the general save does not copy. No rows are kept between calls.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistService.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/UserRepositories.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Mould.h"

#include <functional>

namespace Ostrel_ServiceApp::Core::Shared::Services {

using Lumivast::Common::Linq::Expressions::Col;
using Lumivast::Common::SimpleContracts;
using namespace Sync::Models;
using Lumivast::EntityModel::Synchronization::Services::Database::DbConnection;

namespace {

//! The transaction's work: the first stored result of the entry and mould, else the record inserted.
QCoro::Task<std::shared_ptr<ChecklistResult>> FindOrInsertResult(UserRepositories::RepositoryPtr<ChecklistResult> repository,
                                                                  std::shared_ptr<ChecklistResult> record)
{
    // Both conditions are needed, as one entry can have a result for several moulds: with results
    // for (E, A) and (E, B), a record for (E, B) must not find the first.
    QCoro::Task<std::shared_ptr<ChecklistResult>> fetched = repository->FetchOne(
        Col(&ChecklistResult::ChecklistEntryId) == record->ChecklistEntryId && Col(&ChecklistResult::MouldId) == record->MouldId);
    std::shared_ptr<ChecklistResult> stored = co_await std::move(fetched);
    // An existing result wins and the record's own values are dropped, so callers must go on with
    // the returned object, not the one they passed in.
    if (stored)
        co_return stored;
    // The Id is set only on the insert path and replaces whatever the record held. The record is
    // shared, so the caller's pointer sees the new Id too.
    record->Id = QUuid::createUuid();
    QCoro::Task<bool> inserted = repository->Insert(record);
    (void)co_await std::move(inserted);
    co_return record;
}

} // namespace

ChecklistService::ChecklistService(std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService> userService, std::shared_ptr<ITranslationService> translationService)
    : _userService(SimpleContracts::NotNull(std::move(userService)))
    , _translationService(SimpleContracts::NotNull(std::move(translationService)))
{
}

// Matches the entry's ListId, not its own Id. The query names no order, so a caller that needs one
// must sort.
QCoro::Task<std::vector<std::shared_ptr<ChecklistEntry>>> ChecklistService::GetChecklistEntriesForChecklistId(QUuid checkListId)
{
    QCoro::Task<UserRepositories::RepositoryPtr<ChecklistEntry>> opened = UserRepositories::For<ChecklistEntry>(*_userService);
    // The repository stays in the coroutine frame, so it is still alive while the fetch below is
    // suspended.
    const auto repository = co_await std::move(opened);
    co_return co_await repository->Fetch(Col(&ChecklistEntry::ListId) == checkListId);
}

QCoro::Task<std::vector<std::shared_ptr<Checklist>>> ChecklistService::GetChecklistForServiceGroupId(QUuid serviceGroupId)
{
    QCoro::Task<UserRepositories::RepositoryPtr<Checklist>> opened = UserRepositories::For<Checklist>(*_userService);
    const auto repository = co_await std::move(opened);
    co_return co_await repository->Fetch(Col(&Checklist::ServiceGroupId) == serviceGroupId);
}

// Returns the mould's results across all its checklists; a caller pairs them with entries through
// ChecklistEntryId.
QCoro::Task<std::vector<std::shared_ptr<ChecklistResult>>> ChecklistService::GetChecklistResultsForMouldId(QUuid mouldId)
{
    QCoro::Task<UserRepositories::RepositoryPtr<ChecklistResult>> opened = UserRepositories::For<ChecklistResult>(*_userService);
    const auto repository = co_await std::move(opened);
    co_return co_await repository->Fetch(Col(&ChecklistResult::MouldId) == mouldId);
}

QCoro::Task<std::shared_ptr<ServiceGroup>> ChecklistService::GetServiceGroupForMouldId(QUuid mouldId)
{
    QCoro::Task<UserRepositories::RepositoryPtr<Mould>> openedMoulds = UserRepositories::For<Mould>(*_userService);
    const auto moulds = co_await std::move(openedMoulds);
    // Both repositories are opened before the mould is looked up, so this one is opened even when
    // the mould turns out to have no group.
    QCoro::Task<UserRepositories::RepositoryPtr<ServiceGroup>> openedGroups = UserRepositories::For<ServiceGroup>(*_userService);
    const auto groups = co_await std::move(openedGroups);
    QCoro::Task<std::shared_ptr<Mould>> fetched = moulds->FetchOne(Col(&Mould::Id) == mouldId);
    const std::shared_ptr<Mould> mould = co_await std::move(fetched);
    // No visible mould, or a mould without service group: no group.
    if (!mould || !mould->ServiceGroupId)
        co_return std::shared_ptr<ServiceGroup>();
    // Dereferencing the optional group id is valid only because the check above has already
    // returned for an empty one.
    co_return co_await groups->FetchOne(Col(&ServiceGroup::Id) == *mould->ServiceGroupId);
}

QCoro::Task<QUuid> ChecklistService::CreateOrUpdateChecklistResult(std::shared_ptr<ChecklistResult> checklistResult)
{
    QCoro::Task<UserRepositories::RepositoryPtr<ChecklistResult>> opened = UserRepositories::For<ChecklistResult>(*_userService);
    auto repository = co_await std::move(opened);
    // The repository is moved into the helper, which is why it is not const here as in the reading
    // methods. The lambda is the update rule: the first argument holds the new values, the second
    // is the row that receives them.
    co_return co_await UserRepositories::CreateOrUpdate(std::move(repository), std::move(checklistResult),
                                                        [](const ChecklistResult& from, ChecklistResult& onto) {
        // Only these four fields reach a stored result. If a row has hardness choice H and is
        // saved from an object without one, H remains. A new editable field must be added here, or
        // changes to it are lost on update.
        onto.SwitchResult = from.SwitchResult;
        onto.Text = from.Text;
        onto.LanguageCode = from.LanguageCode;
        onto.Status = from.Status;
                                                        });
}

QCoro::Task<std::shared_ptr<ChecklistResult>> ChecklistService::CreateChecklistResultIfAbsent(std::shared_ptr<ChecklistResult> checklistResult)
{
    // Checked before a connection is opened. The pointer is passed without a move because the
    // lambda below still needs it.
    SimpleContracts::NotNull(checklistResult);
    QCoro::Task<UserRepositories::ConnectionPtr> opened = UserRepositories::Connection(*_userService);
    const UserRepositories::ConnectionPtr connection = co_await std::move(opened);
    // The repository is built on the same connection that runs the transaction, so lookup and
    // insert both belong to it. The connection argument is therefore left unused.
    std::function<QCoro::Task<std::shared_ptr<ChecklistResult>>(DbConnection::AsyncConnection)> findOrInsert =
        [repository = UserRepositories::In<ChecklistResult>(*connection), checklistResult](DbConnection::AsyncConnection) {
            // The lambda is a plain function that passes copies to the coroutine. Were it a
            // coroutine itself, it would reach its captures through the lambda object after each
            // suspension and depend on that object's lifetime.
            return FindOrInsertResult(repository, checklistResult);
        };
    QCoro::Task<std::shared_ptr<ChecklistResult>> transaction =
        connection->RunInTransaction<std::shared_ptr<ChecklistResult>>(std::move(findOrInsert));
    co_return co_await std::move(transaction);
}

QCoro::Task<QUuid> ChecklistService::GetHardnessDropdownResultIdForChecklistResultId(QUuid checklistResultId)
{
    QCoro::Task<UserRepositories::RepositoryPtr<ChecklistResult>> opened = UserRepositories::For<ChecklistResult>(*_userService);
    const auto repository = co_await std::move(opened);
    QCoro::Task<std::shared_ptr<ChecklistResult>> fetched = repository->FetchOne(Col(&ChecklistResult::Id) == checklistResultId);
    const std::shared_ptr<ChecklistResult> result = co_await std::move(fetched);
    // An unknown result and a result without a choice both give the all-zero GUID, so a caller
    // cannot tell them apart.
    co_return result && result->HardnessDropdownResultId ? *result->HardnessDropdownResultId : QUuid();
}

// The id is compared with the entry's own Id, so callers must pass an entry id here and not the id
// of a checklist.
QCoro::Task<QString> ChecklistService::GetHardnessDropdownLabelForChecklistId(QUuid checklistId)
{
    QCoro::Task<UserRepositories::RepositoryPtr<ChecklistEntry>> opened = UserRepositories::For<ChecklistEntry>(*_userService);
    const auto repository = co_await std::move(opened);
    QCoro::Task<std::shared_ptr<ChecklistEntry>> fetched = repository->FetchOne(Col(&ChecklistEntry::Id) == checklistId);
    const std::shared_ptr<ChecklistEntry> entry = co_await std::move(fetched);
    if (!entry || !entry->DropdownLabelTranslationId)
        co_return QStringLiteral("");
    co_return _translationService->GetTranslationForFieldId(*entry->DropdownLabelTranslationId);
}

QCoro::Task<> ChecklistService::UpdateHardnessDropdownId(QUuid checklistResultId, QUuid dropdownId)
{
    QCoro::Task<UserRepositories::RepositoryPtr<ChecklistResult>> opened = UserRepositories::For<ChecklistResult>(*_userService);
    const auto repository = co_await std::move(opened);
    QCoro::Task<std::shared_ptr<ChecklistResult>> fetched = repository->FetchOne(Col(&ChecklistResult::Id) == checklistResultId);
    const std::shared_ptr<ChecklistResult> result = co_await std::move(fetched);
    if (!result)
        co_return;
    // An all-zero dropdownId is stored as a value rather than clearing the optional;
    // GetHardnessDropdownResultIdForChecklistResultId returns the all-zero GUID in either case.
    result->HardnessDropdownResultId = dropdownId;
    QCoro::Task<bool> updated = repository->Update(result);
    (void)co_await std::move(updated);
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services
