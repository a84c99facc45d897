/*
 * Connects a row to a saver that writes through the checklist provider, and asks it to save only
 * when the row is complete enough.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Sparepart/SparepartViewModel.h"

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ProviderSaver.h"

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart {

SparepartViewModel::SparepartViewModel(QObject* parent)
    : QObject(parent),
      _saver(Shared::ViewModels::MakeProviderSaver(this, _checklistProvider, &Shared::Services::IChecklistProvider::CreateOrUpdateSparepartResult,
                                                   &SparepartViewModel::SetSparepartResultId, QStringLiteral("spare-part amount")))
{
    Shared::ViewModels::KeepCppOwnership(this);
}

QCoro::Task<> SparepartViewModel::CreateSparepartResult()
{
    // The amounts are tested for presence, not value, so an amount of 0 is still saved.
    if (_sparepartId.isNull() || _checklistResultId.isNull() || (!_amountFS && !_amountLS))
        co_return;
    // Also true when no provider was ever set; the task then ends normally without a save.
    if (_checklistProvider.expired())
        co_return;
    QCoro::Task<> saving = _saver->Request();
    co_await saving;
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart
