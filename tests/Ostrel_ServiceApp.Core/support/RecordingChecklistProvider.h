#pragma once

#include "Lumivast.Common/Threading/TaskCompletionSource.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Erosion/ErosionLabelViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Layer/LayerViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Pressure/PressureViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistProvider.h"

#include <QList>
#include <QUuid>
#include <QVariant>

#include <optional>
#include <stdexcept>

namespace Ostrel_ServiceApp::Core::Tests {

//! A checklist provider that records the kind saves it is asked for: what each write would
//! store, and whether it creates (empty id) or updates. With `HoldSaves` set every save waits
//! until `Release` completes it, so a test can request saves while one is in flight; with
//! `FailSaves` set the saves fail. The other operations are not used by the kind view models.
class RecordingChecklistProvider : public Shared::Services::IChecklistProvider
{
public:
    struct Write
    {
        QUuid Id; // the id passed in: empty means a new record
        QVariantMap Values;
    };

    QList<Write> Writes;
    bool HoldSaves = false;
    bool FailSaves = false;
    //! How often the hardness choice was asked to be stored (not among `Writes`).
    int HardnessUpdates = 0;

    //! Completes the oldest held save with a new record id (or the id it was given).
    void Release()
    {
        Held pending = _held.takeFirst();
        pending.Completion.SetResult(pending.Id.isNull() ? QUuid::createUuid() : pending.Id);
    }
    [[nodiscard]] qsizetype HeldCount() const { return _held.size(); }

    MouldPtr Mould() const override { return {}; }
    std::optional<QUuid> ServiceGroupId() const override { return {}; }
    const ChecklistList& Checklist() const override { return _checklists; }
    QCoro::Task<> InitChecklistProviderForMould(MouldPtr) override { co_return; }
    QCoro::Task<QUuid> CreateOrUpdateChecklistResult(const Shared::Services::ChecklistProviderTypes::ChecklistResultViewModel&) override
    {
        co_return QUuid();
    }
    QCoro::Task<> AddImageToChecklistResult(QString, const Shared::Services::ChecklistProviderTypes::ChecklistResultViewModel&) override
    {
        co_return;
    }
    QCoro::Task<> RemoveImageFromChecklistResult(const Shared::Services::ChecklistProviderTypes::ImageViewModel&,
                                                 const Shared::Services::ChecklistProviderTypes::ChecklistResultViewModel&) override
    {
        co_return;
    }
    QCoro::Task<> InitImagesForChecklistResult(ResultPtr) override { co_return; }
    QCoro::Task<> UpdateHardnessDropdownId(const Shared::Services::ChecklistProviderTypes::MeasurementViewModel&) override
    {
        ++HardnessUpdates;
        if (FailSaves)
            throw std::runtime_error("disk full");
        co_return;
    }
    QCoro::Task<QUuid> CreateOrUpdateSparepartResult(const Shared::Services::ChecklistProviderTypes::SparepartViewModel&) override
    {
        co_return QUuid();
    }
    QCoro::Task<QUuid> CreateOrUpdateMeasurement(const Shared::Services::ChecklistProviderTypes::MeasurementValueViewModel&) override
    {
        co_return QUuid();
    }

    QCoro::Task<QUuid> CreateOrUpdateErosionResult(const Shared::Services::ChecklistProviderTypes::ErosionLabelViewModel& line) override
    {
        return Record(line.ErosionResultId(), {{QStringLiteral("IsDone"), line.IsDone()},
                                               {QStringLiteral("ErosionLabelId"), line.ErosionLabelId()},
                                               {QStringLiteral("ChecklistResultId"), line.ChecklistResultId()}});
    }
    QCoro::Task<QUuid> CreateOrUpdateLayerResult(const Shared::Services::ChecklistProviderTypes::LayerViewModel& layer) override
    {
        const auto optionId = [](const auto& option) { return option ? QVariant(option->Id()) : QVariant(); };
        return Record(layer.LayerResultId(), {{QStringLiteral("ValueLeft0"), layer.property("ValueLeft0")},
                                              {QStringLiteral("ValueRight0"), layer.property("ValueRight0")},
                                              {QStringLiteral("DropdownLeftId"), optionId(layer.SelectedDropdownLeft())},
                                              {QStringLiteral("DropdownRightId"), optionId(layer.SelectedDropdownRight())}});
    }
    QCoro::Task<QUuid> CreateOrUpdatePressureResult(const Shared::Services::ChecklistProviderTypes::PressureViewModel& pressure) override
    {
        return Record(pressure.Id(), {{QStringLiteral("Type"), static_cast<int>(pressure.Type())},
                                      {QStringLiteral("Value"), pressure.property("Value")},
                                      {QStringLiteral("Time"), pressure.property("Time")},
                                      {QStringLiteral("PressureDrop"), pressure.PressureDrop()}});
    }

private:
    QCoro::Task<QUuid> Record(const QUuid& id, QVariantMap values)
    {
        Writes.append({id, std::move(values)});
        if (FailSaves)
            return Fail();
        if (!HoldSaves)
            return Done(id.isNull() ? QUuid::createUuid() : id);
        Held pending{{}, id};
        _held.append(pending);
        return pending.Completion.Task();
    }
    static QCoro::Task<QUuid> Done(QUuid id) { co_return id; }
    static QCoro::Task<QUuid> Fail()
    {
        throw std::runtime_error("disk full");
        co_return QUuid();
    }

    struct Held
    {
        Lumivast::Common::Threading::TaskCompletionSource<QUuid> Completion;
        QUuid Id;
    };
    ChecklistList _checklists;
    QList<Held> _held;
};

} // namespace Ostrel_ServiceApp::Core::Tests
