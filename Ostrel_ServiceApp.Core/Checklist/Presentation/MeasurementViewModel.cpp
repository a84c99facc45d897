#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementViewModel.h"

#include "Lumivast.Common/Extensions/TaskExtensions.h"

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {

MeasurementViewModel::MeasurementViewModel(QObject* parent) : QObject(parent)
{
    Shared::ViewModels::KeepCppOwnership(this);
}

void MeasurementViewModel::BuildComparison()
{
    ComparisonView& comparison = Comparison();
    comparison.Grid.sort(-1);
    comparison.Table.Rebuild(_measurements ? _measurements->Items() : QList<SeriesList::Item>(), _checklistResultId);
}

MeasurementViewModel::MeasurementViewModel(std::weak_ptr<Shared::Services::IChecklistProvider> checklistProvider, QObject* parent)
    : MeasurementViewModel(parent)
{
    _checklistProvider = std::move(checklistProvider);
    // Only the technician's choices are stored: the stored choice set on loading is not written
    // back (that would mark the result for upload on every opening). The save reads this view
    // model before it first waits, so it never outlives it in use.
    connect(this, &MeasurementViewModel::SelectedDropdownChanged, this, [this] {
        if (_selectedDropdown && !_restoring)
            Lumivast::Common::Extensions::TaskExtensions::FireAndForget(UpdateHardnessDropdownId());
    });
}

QCoro::Task<> MeasurementViewModel::UpdateHardnessDropdownId()
{
    const std::shared_ptr<Shared::Services::IChecklistProvider> provider = _checklistProvider.lock();
    if (!provider || _checklistResultId.isNull())
        co_return;
    QCoro::Task<> saving = provider->UpdateHardnessDropdownId(*this);
    co_await std::move(saving);
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation
