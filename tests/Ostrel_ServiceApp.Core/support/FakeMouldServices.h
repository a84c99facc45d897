#pragma once

#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/UseCases/IMouldUseCases.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IMouldService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IServiceGroupsService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ISparepartService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IToastService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Mould.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Sparepart.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/SparepartList.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/SparepartResult.h"

#include "tests/Ostrel_ServiceApp.Core/support/RecordingToastService.h"

#include "Lumivast.Common/Threading/TaskCompletionSource.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <exception>
#include <optional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Ostrel_ServiceApp::Testing {

//! A mould with the six texts and the date of manufacture, as a reload brings it (stored).
inline std::shared_ptr<Core::Dashboard::Presentation::MouldViewModel>
MakeMould(const QString& ostrelId, const QString& name, const QString& material = QStringLiteral(""),
          const QString& charge = QStringLiteral(""), const QString& order = QStringLiteral(""),
          const QString& drawing = QStringLiteral(""),
          Lumivast::Common::System::DateTime made = Lumivast::Common::System::DateTime(2020, 1, 1))
{
    auto mould = std::make_shared<Core::Dashboard::Presentation::MouldViewModel>();
    // Stored moulds have their id: the form offers the PDF actions only for them.
    mould->SetId(QUuid::createUuid());
    mould->SetOstrelId(ostrelId);
    mould->SetName(name);
    mould->SetMaterial(material);
    mould->SetMaterialChargeNr(charge);
    mould->SetOrder(order);
    mould->SetOstrelDrawingNr(drawing);
    mould->SetManufacturingDate(made);
    mould->SetIsSet(true);
    return mould;
}

//! The mould use cases as the test scripts them: every GetMoulds answers `Moulds` (none: a
//! failed result), or, while `HoldLoads` is set, waits until the test releases that call with
//! its own answer.
class FakeMouldUseCases : public Core::Dashboard::Presentation::UseCases::IMouldUseCases
{
public:
    using Result = Core::Shared::UseCases::UseCaseResultWithPayload<MouldList>;

    std::optional<MouldList> Moulds = MouldList{};
    bool HoldLoads = false;
    int Loads = 0;

    QCoro::Task<Result> GetMoulds() override
    {
        ++Loads;
        if (!HoldLoads)
            co_return Answer(Moulds);
        const std::size_t call = _held.size();
        _held.emplace_back();
        _answers.emplace_back();
        QCoro::Task<> waiting = _held[call].Task();
        co_await std::move(waiting);
        co_return Answer(_answers[call]);
    }
    //! Saves are kept in `Saved`; each marks its mould stored unless `RefuseSaves` is set (then a
    //! failed result, as for a taken number).
    std::vector<std::shared_ptr<Core::Dashboard::Presentation::MouldViewModel>> Saved;
    bool RefuseSaves = false;

    QCoro::Task<Core::Shared::UseCases::UseCaseResult> SaveMould(std::shared_ptr<Core::Dashboard::Presentation::MouldViewModel> mould) override
    {
        Saved.push_back(mould);
        if (RefuseSaves)
            co_return Core::Shared::UseCases::UseCaseResult::Fail(QStringLiteral("Diese Ostrel ID existiert bereits!"));
        mould->SetIsSet(true);
        co_return Core::Shared::UseCases::UseCaseResult::Success();
    }

    [[nodiscard]] std::size_t HeldCalls() const { return _held.size(); }
    //! Lets held call `call` answer `moulds` (none: a failed result).
    void Release(std::size_t call, std::optional<MouldList> moulds)
    {
        _answers[call] = std::move(moulds);
        _held[call].SetResult();
    }

private:
    static Result Answer(const std::optional<MouldList>& moulds)
    {
        return moulds ? Result::Success(*moulds) : Result::Fail(QStringLiteral("Die Datenbank ist nicht offen."));
    }

    std::deque<Lumivast::Common::Threading::TaskCompletionSource<>> _held;
    std::deque<std::optional<MouldList>> _answers;
};

//! The mould store in memory: what was written, which numbers count as taken, and failures.
class FakeMouldService : public Core::Shared::Services::IMouldService
{
public:
    std::vector<std::shared_ptr<Core::Shared::Services::Sync::Models::Mould>> Stored;
    QStringList TakenNumbers;
    std::exception_ptr ReadFailure;
    std::exception_ptr WriteFailure;
    std::vector<std::shared_ptr<Core::Shared::Services::Sync::Models::Mould>> Written;

    QCoro::Task<std::vector<std::shared_ptr<Core::Shared::Services::Sync::Models::Mould>>> GetMouldsForCurrentUser() override
    {
        if (ReadFailure)
            std::rethrow_exception(ReadFailure);
        // A copy: QCoro moves from a member named in co_return.
        auto stored = Stored;
        co_return stored;
    }
    QCoro::Task<> CreateOrUpdateMould(std::shared_ptr<Core::Shared::Services::Sync::Models::Mould> mould) override
    {
        if (WriteFailure)
            std::rethrow_exception(WriteFailure);
        Written.push_back(std::move(mould));
        co_return;
    }
    QCoro::Task<bool> DoesMouldExistsForOstrelId(QString ostrelId) override { co_return TakenNumbers.contains(ostrelId); }
};

//! Service groups by name, one new wrapper each per call.
class FakeServiceGroupsService : public Core::Shared::Services::IServiceGroupsService
{
public:
    QStringList Names;
    std::exception_ptr Failure;
    QCoro::Task<std::vector<std::shared_ptr<Core::Shared::Services::ServiceGroupWrapper>>> GetAllServiceGroups() override
    {
        if (Failure)
            std::rethrow_exception(Failure);
        std::vector<std::shared_ptr<Core::Shared::Services::ServiceGroupWrapper>> groups;
        for (const QString& name : Names) {
            auto group = std::make_shared<Core::Shared::Services::ServiceGroupWrapper>();
            group->DisplayName = name;
            groups.push_back(std::move(group));
        }
        co_return groups;
    }
};

//! Spare-part lists by name; the other reads answer nothing.
class FakeSparepartService : public Core::Shared::Services::ISparepartService
{
public:
    QStringList ListNames;
    QCoro::Task<std::vector<std::shared_ptr<Core::Shared::Services::Sync::Models::SparepartList>>> GetSparepartLists() override
    {
        std::vector<std::shared_ptr<Core::Shared::Services::Sync::Models::SparepartList>> lists;
        for (const QString& name : ListNames) {
            auto list = std::make_shared<Core::Shared::Services::Sync::Models::SparepartList>();
            list->Id = QUuid::createUuid();
            list->Name = name;
            lists.push_back(std::move(list));
        }
        co_return lists;
    }
    QCoro::Task<std::vector<std::shared_ptr<Core::Shared::Services::Sync::Models::Sparepart>>> GetSparepartEntriesForSparepartListId(QUuid) override
    {
        co_return {};
    }
    QCoro::Task<std::vector<std::shared_ptr<Core::Shared::Services::Sync::Models::SparepartResult>>> GetSparepartResultEntriesForChecklistResultId(QUuid) override
    {
        co_return {};
    }
    QCoro::Task<QUuid> CreateOrUpdateSparepartResult(std::shared_ptr<Core::Shared::Services::Sync::Models::SparepartResult>) override
    {
        co_return QUuid();
    }
};

} // namespace Ostrel_ServiceApp::Testing
