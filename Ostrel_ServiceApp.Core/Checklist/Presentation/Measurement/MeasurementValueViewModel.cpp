/*
 * Connects a measurement value to its saver and decides when a save is requested.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/MeasurementValueViewModel.h"

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ProviderSaver.h"

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement {

// `_checklistProvider` is declared before `_saver`, so it is already constructed when it is passed
// here; keep that order.
MeasurementValueViewModel::MeasurementValueViewModel(QObject* parent)
    : QObject(parent),
      _saver(Shared::ViewModels::MakeProviderSaver(this, _checklistProvider, &Shared::Services::IChecklistProvider::CreateOrUpdateMeasurement,
                                                   &MeasurementValueViewModel::SetId, QStringLiteral("measurement value")))
{
    Shared::ViewModels::KeepCppOwnership(this);
}

QCoro::Task<> MeasurementValueViewModel::CreateMeasurement()
{
    // A position alone is enough: index 3 with a null text is still saved.
    if (_checklistResultId.isNull() || (!_index && _value.isNull()))
        co_return;
    if (_checklistProvider.expired())
        co_return;
    QCoro::Task<> saving = _saver->Request();
    co_await saving;
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement
