/*
 * Saves a pressure test through one saver, whether a caller asks for it or a property changes.
 * Both routes meet in CreatePressureResult, which holds back while there is no result id;
 * change-driven saves start only after EnableAutoSave.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Pressure/PressureViewModel.h"

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ProviderSaver.h"

#include "Lumivast.Common/Extensions/TaskExtensions.h"

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Pressure {

PressureViewModel::PressureViewModel(QObject* parent)
    : QObject(parent),
      _saver(Shared::ViewModels::MakeProviderSaver(this, _provider, &Shared::Services::IChecklistProvider::CreateOrUpdatePressureResult,
                                                   &PressureViewModel::SetId, QStringLiteral("pressure test")))
{
    Shared::ViewModels::KeepCppOwnership(this);
}

PressureViewModel::~PressureViewModel() = default;

QCoro::Task<> PressureViewModel::CreatePressureResult()
{
    // This function is not a coroutine itself, so it returns a task from an empty one to give the
    // caller something to await.
    if (_checklistResultId.isNull())
        return []() -> QCoro::Task<> { co_return; }();
    return _saver->Request();
}

void PressureViewModel::EnableAutoSave(std::weak_ptr<Shared::Services::IChecklistProvider> provider)
{
    // Replaced before the check below, so a repeated call still changes the provider but does not
    // connect the signals twice.
    _provider = std::move(provider);
    if (_autoSave)
        return;
    _autoSave = true;
    // SetId emits no signal, so the id written back by a save does not start another.
    for (auto signal : {&PressureViewModel::TypeChanged, &PressureViewModel::ValueChanged, &PressureViewModel::TimeChanged,
                        &PressureViewModel::TemperatureChanged, &PressureViewModel::PressureDropChanged,
                        &PressureViewModel::PressureLeakChanged})
        connect(this, signal, this, &PressureViewModel::SaveOnChange);
}

QCoro::Task<> PressureViewModel::WhenSaved() { return _saver->WhenIdle(); }

void PressureViewModel::SaveOnChange() { Lumivast::Common::Extensions::TaskExtensions::FireAndForget(CreatePressureResult()); }

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Pressure
