#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementViewModel.h"

#include "Lumivast.Common/Extensions/TaskExtensions.h"

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {

MeasurementViewModel::MeasurementViewModel(std::weak_ptr<Shared::Services::IChecklistProvider> checklistProvider, QObject* parent)
    : MeasurementViewModel(parent)
{
    _checklistProvider = std::move(checklistProvider);
    // The save reads this view model before it first waits, so it never outlives it in use.
    connect(this, &MeasurementViewModel::SelectedDropdownChanged, this, [this] {
        if (_selectedDropdown)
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
