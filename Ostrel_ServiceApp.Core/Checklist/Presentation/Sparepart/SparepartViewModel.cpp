#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Sparepart/SparepartViewModel.h"

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart {

QCoro::Task<> SparepartViewModel::CreateSparepartResult()
{
    if (_sparepartId.isNull() || _checklistResultId.isNull() || (!_amountFS && !_amountLS))
        co_return;
    const std::shared_ptr<Shared::Services::IChecklistProvider> provider = _checklistProvider.lock();
    if (!provider)
        co_return;
    QCoro::Task<Lumivast::Common::Threading::AsyncLock::Releaser> locking = _saving.LockAsync();
    const Lumivast::Common::Threading::AsyncLock::Releaser held = co_await std::move(locking);
    QCoro::Task<QUuid> saving = provider->CreateOrUpdateSparepartResult(*this);
    const QUuid id = co_await std::move(saving);
    _sparepartResultId = id;
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart
