#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/MeasurementValueViewModel.h"

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement {

QCoro::Task<> MeasurementValueViewModel::CreateMeasurement()
{
    if (_checklistResultId.isNull() || (!_index && _value.isNull()))
        co_return;
    const std::shared_ptr<Shared::Services::IChecklistProvider> provider = _checklistProvider.lock();
    if (!provider)
        co_return;
    std::function<QCoro::Task<QUuid>()> save = [this, provider] { return provider->CreateOrUpdateMeasurement(*this); };
    std::function<void(const QUuid&)> saved = [this](const QUuid& id) { _id = id; };
    QCoro::Task<> saving = _saving.Save(std::move(save), std::move(saved));
    co_await std::move(saving);
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement
