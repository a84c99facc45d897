#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Sparepart/SparepartViewModel.h"

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart {

QCoro::Task<> SparepartViewModel::CreateSparepartResult()
{
    if (_sparepartId.isNull() || _checklistResultId.isNull() || (!_amountFS && !_amountLS))
        co_return;
    const std::shared_ptr<Shared::Services::IChecklistProvider> provider = _checklistProvider.lock();
    if (!provider)
        co_return;
    std::function<QCoro::Task<QUuid>()> save = [this, provider] { return provider->CreateOrUpdateSparepartResult(*this); };
    std::function<void(const QUuid&)> saved = [this](const QUuid& id) { _sparepartResultId = id; };
    QCoro::Task<> saving = _saving.Save(std::move(save), std::move(saved));
    co_await std::move(saving);
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart
