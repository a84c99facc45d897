/*
 * Saves the done mark of one erosion line: a change of IsDone reaches SaveOnChange, which starts
 * CreateErosionResult without waiting for it, and that asks _saver for a save. The saver is built
 * over _provider, which stays empty until EnableAutoSave fills it.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Erosion/ErosionLabelViewModel.h"

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ProviderSaver.h"

#include "Lumivast.Common/Extensions/TaskExtensions.h"

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Erosion {

ErosionLabelViewModel::ErosionLabelViewModel(QObject* parent)
    : QObject(parent),
      _saver(Shared::ViewModels::MakeProviderSaver(this, _provider, &Shared::Services::IChecklistProvider::CreateOrUpdateErosionResult,
                                                   &ErosionLabelViewModel::SetErosionResultId, QStringLiteral("erosion label")))
{
    Shared::ViewModels::KeepCppOwnership(this);
}

ErosionLabelViewModel::~ErosionLabelViewModel() = default;

QCoro::Task<> ErosionLabelViewModel::CreateErosionResult()
{
    // With either id empty the caller still gets a task, one that completes at once, so it can be
    // awaited either way.
    if (_erosionLabelId.isNull() || _checklistResultId.isNull())
        return []() -> QCoro::Task<> { co_return; }();
    return _saver->Request();
}

void ErosionLabelViewModel::EnableAutoSave(std::weak_ptr<Shared::Services::IChecklistProvider> provider)
{
    _provider = std::move(provider);
    // A repeated call swaps the provider but must not connect again, or one change would start two
    // saves.
    if (_autoSave)
        return;
    _autoSave = true;
    connect(this, &ErosionLabelViewModel::IsDoneChanged, this, &ErosionLabelViewModel::SaveOnChange);
}

QCoro::Task<> ErosionLabelViewModel::WhenSaved() { return _saver->WhenIdle(); }

void ErosionLabelViewModel::SaveOnChange() { Lumivast::Common::Extensions::TaskExtensions::FireAndForget(CreateErosionResult()); }

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Erosion
