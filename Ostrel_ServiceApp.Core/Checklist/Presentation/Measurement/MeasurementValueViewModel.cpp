#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/MeasurementValueViewModel.h"

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement {

QCoro::Task<> MeasurementValueViewModel::CreateMeasurement()
{
    if (_checklistResultId.isNull() || (!_index && _value.isNull()))
        co_return;
    const std::shared_ptr<Shared::Services::IChecklistProvider> provider = _checklistProvider.lock();
    if (!provider)
        co_return;
    QCoro::Task<Lumivast::Common::Threading::AsyncLock::Releaser> locking = _saving.LockAsync();
    const Lumivast::Common::Threading::AsyncLock::Releaser held = co_await std::move(locking);
    QCoro::Task<QUuid> saving = provider->CreateOrUpdateMeasurement(*this);
    const QUuid id = co_await std::move(saving);
    _id = id;
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement
