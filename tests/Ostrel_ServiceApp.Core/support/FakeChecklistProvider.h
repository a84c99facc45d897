/*
 * Stands in for the checklist store, so that view models can load and save without a database. A
 * test registers checklists under a mould, the load makes that mould and its checklists current,
 * and saves of results are recorded with the values they had when asked for. Saves of the more
 * specific view models are only counted. The switches are read while a call runs, so a test can
 * change the outcome between calls and, for a held save, even during one.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistEntryViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistResultViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistProvider.h"

#include "Lumivast.Common/Threading/TaskCompletionSource.h"

#include <QList>
#include <QMap>
#include <QUuid>

#include <memory>
#include <optional>
#include <stdexcept>

namespace Ostrel_ServiceApp::Testing {

//! A checklist provider over checklists built in memory: each mould opens the checklists given
//! for it; a save records what it stored and answers a new id for a result without one. Saves can
//! be held (`holdSaves`) until the test releases them, and can be made to fail.
class FakeChecklistProvider final : public Core::Shared::Services::IChecklistProvider
{
public:
    using Result = Core::Checklist::Presentation::ChecklistResultViewModel;
    using Status = Core::Shared::Enums::ChecklistStatus;

    struct StoredResult
    {
        QUuid id; //!< the id the result had when it was saved (null: an insert)
        Status status;
        bool switchResult;
        QString text;
    };

    // Keyed by the address of the mould object, so the load must be given the very same object;
    // another one with equal contents finds nothing. The map does not keep the mould alive.
    QMap<const void*, ChecklistList> checklistsByMould;
    bool failLoad = false;
    bool failSaves = false;
    //! Makes the saves of the panes' own view models (layer, pressure, ...) fail.
    bool failKindSaves = false;
    //! How many saves of the panes' own view models were asked for.
    int kindSaves = 0;
    bool holdSaves = false;
    QList<StoredResult> saves;
    // One entry per held save, in the order of the calls. Entries are not removed here after their
    // release, so positions stay stable for the test.
    QList<Lumivast::Common::Threading::TaskCompletionSource<>> heldSaves;

    [[nodiscard]] MouldPtr Mould() const override { return _mould; }
    [[nodiscard]] std::optional<QUuid> ServiceGroupId() const override { return std::nullopt; }
    // Refers to the member itself, so a reference kept across a load shows the new mould's
    // checklists afterwards.
    [[nodiscard]] const ChecklistList& Checklist() const override { return _checklist; }

    QCoro::Task<> InitChecklistProviderForMould(MouldPtr mould) override
    {
        // Checked before anything is assigned, so a failed load leaves the previous mould and its
        // checklists current.
        if (failLoad)
            throw std::runtime_error("database is locked");
        _mould = mould;
        // A mould without an entry gets an empty list, not an error.
        _checklist = checklistsByMould.value(mould.get());
        co_return;
    }

    QCoro::Task<QUuid> CreateOrUpdateChecklistResult(const Result& result) override
    {
        // Copied before the first wait, because the result is only a reference and may be edited
        // while the save is held. The record shows what was to be saved at the time of the call.
        const StoredResult stored{result.Id(), result.Status(), result.SwitchResult(), result.Text()};
        // Read once on entry: switching it off later lets new saves through but does not release
        // those already waiting.
        if (holdSaves) {
            Lumivast::Common::Threading::TaskCompletionSource<> release;
            heldSaves.append(release);
            auto wait = release.Task();
            co_await wait;
        }
        // Read after the wait, so a test can still decide to fail a save that it is holding. A
        // failed save leaves no entry in the records.
        if (failSaves)
            throw std::runtime_error("disk full");
        saves.append(stored);
        // The new id goes only to the caller. An insert stays in the records with its null id, so
        // it can be told from an update, which gets its own id back.
        co_return stored.id.isNull() ? QUuid::createUuid() : stored.id;
    }

    QCoro::Task<> AddImageToChecklistResult(QString, const Result&) override { co_return; }
    QCoro::Task<> RemoveImageFromChecklistResult(const Core::Shared::Services::ChecklistProviderTypes::ImageViewModel&,
                                                 const Result&) override
    {
        co_return;
    }
    QCoro::Task<> InitImagesForChecklistResult(ResultPtr) override { co_return; }
    QCoro::Task<> UpdateHardnessDropdownId(const Core::Shared::Services::ChecklistProviderTypes::MeasurementViewModel&) override
    {
        // Repeats the steps of KindSave, because this call has no id to return. Counting comes
        // first, so failed saves are included.
        ++kindSaves;
        if (failKindSaves)
            throw std::runtime_error("disk full");
        co_return;
    }
    QCoro::Task<QUuid> CreateOrUpdateSparepartResult(const Core::Shared::Services::ChecklistProviderTypes::SparepartViewModel&) override
    {
        // Hands on the task of KindSave without being a coroutine itself; the argument is not
        // looked at.
        return KindSave();
    }
    QCoro::Task<QUuid> CreateOrUpdateErosionResult(const Core::Shared::Services::ChecklistProviderTypes::ErosionLabelViewModel&) override
    {
        return KindSave();
    }
    QCoro::Task<QUuid> CreateOrUpdateMeasurement(const Core::Shared::Services::ChecklistProviderTypes::MeasurementValueViewModel&) override
    {
        return KindSave();
    }
    QCoro::Task<QUuid> CreateOrUpdateLayerResult(const Core::Shared::Services::ChecklistProviderTypes::LayerViewModel&) override
    {
        return KindSave();
    }
    QCoro::Task<QUuid> CreateOrUpdatePressureResult(const Core::Shared::Services::ChecklistProviderTypes::PressureViewModel&) override
    {
        return KindSave();
    }

    //! A checklist named `name` with one entry per type, orders 0.., each with an unsaved result.
    static ChecklistPtr MakeChecklist(const QString& name, const QList<Core::Shared::Enums::ChecklistType>& types)
    {
        using namespace Core::Checklist::Presentation;
        auto checklist = std::make_shared<ChecklistViewModel>();
        checklist->SetId(QUuid::createUuid());
        checklist->SetName(name);
        QList<std::shared_ptr<ChecklistEntryViewModel>> entries;
        for (int i = 0; i < types.size(); ++i) {
            auto entry = std::make_shared<ChecklistEntryViewModel>();
            entry->SetId(QUuid::createUuid());
            // Orders count from 0 but names and texts from 1: for the name A and two types, the
            // entries are A 1 with order 0 and A 2 with order 1.
            entry->SetOrder(i);
            entry->SetName(QStringLiteral("%1 %2").arg(name).arg(i + 1));
            entry->SetText(QStringLiteral("Prüfen Sie Punkt %1").arg(i + 1));
            entry->SetType(types[i]);
            entry->SetSwitchLabel(QStringLiteral("In Ordnung"));
            // Needs the entry's id, so SetId has to come first; otherwise the result would not be
            // tied to this entry.
            entry->SetResult(ChecklistResultViewModel::Create(entry->Id(), QUuid::createUuid()));
            entry->SetChecklist(checklist);
            entries.append(entry);
        }
        // Added together once each entry is complete, so nothing watching the list meets a
        // half-filled one.
        checklist->Entries()->AddRange(entries);
        return checklist;
    }

private:
    // Shared by the saves that answer an id. Each success gives a fresh one, even for an object
    // saved before, so tests cannot rely on the id staying the same.
    QCoro::Task<QUuid> KindSave()
    {
        ++kindSaves;
        if (failKindSaves)
            throw std::runtime_error("disk full");
        co_return QUuid::createUuid();
    }
    MouldPtr _mould;
    ChecklistList _checklist;
};

} // namespace Ostrel_ServiceApp::Testing
