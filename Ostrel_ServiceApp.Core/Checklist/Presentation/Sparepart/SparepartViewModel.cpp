#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Sparepart/SparepartViewModel.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart {

SparepartViewModel::SparepartViewModel(QObject* parent)
    : QObject(parent),
      _saver(new Shared::ViewModels::SerialSaver(
          this,
          [this] {
              const std::shared_ptr<Shared::Services::IChecklistProvider> provider = _checklistProvider.lock();
              if (!provider)
                  throw Lumivast::Common::System::InvalidOperationException(QStringLiteral("No checklist provider to save the spare-part amount."));
              return provider->CreateOrUpdateSparepartResult(*this);
          },
          [this](const QUuid& id) { _sparepartResultId = id; }))
{
    Shared::ViewModels::KeepCppOwnership(this);
}

QCoro::Task<> SparepartViewModel::CreateSparepartResult()
{
    if (_sparepartId.isNull() || _checklistResultId.isNull() || (!_amountFS && !_amountLS))
        co_return;
    if (_checklistProvider.expired())
        co_return;
    QCoro::Task<> saving = _saver->Request();
    co_await saving;
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart
