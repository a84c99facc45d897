#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/MeasurementValueViewModel.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement {

MeasurementValueViewModel::MeasurementValueViewModel(QObject* parent)
    : QObject(parent),
      _saver(new Shared::ViewModels::SerialSaver(
          this,
          [this] {
              const std::shared_ptr<Shared::Services::IChecklistProvider> provider = _checklistProvider.lock();
              if (!provider)
                  throw Lumivast::Common::System::InvalidOperationException(QStringLiteral("No checklist provider to save the measurement value."));
              return provider->CreateOrUpdateMeasurement(*this);
          },
          [this](const QUuid& id) { _id = id; }))
{
    Shared::ViewModels::KeepCppOwnership(this);
}

QCoro::Task<> MeasurementValueViewModel::CreateMeasurement()
{
    if (_checklistResultId.isNull() || (!_index && _value.isNull()))
        co_return;
    if (_checklistProvider.expired())
        co_return;
    QCoro::Task<> saving = _saver->Request();
    co_await saving;
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement
