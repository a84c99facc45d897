#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Erosion/ErosionLabelViewModel.h"

#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistProvider.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SerialSaver.h"

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Erosion {

ErosionLabelViewModel::ErosionLabelViewModel(QObject* parent)
    : QObject(parent),
      _saver(new Shared::ViewModels::SerialSaver(
          this,
          [this]() -> QCoro::Task<QUuid> {
              const std::shared_ptr<Shared::Services::IChecklistProvider> provider = _provider.lock();
              if (!provider)
                  throw Lumivast::Common::System::InvalidOperationException(QStringLiteral("No checklist provider to save the erosion label."));
              return provider->CreateOrUpdateErosionResult(*this);
          },
          [this](const QUuid& id) { SetErosionResultId(id); }))
{
    Shared::ViewModels::KeepCppOwnership(this);
}

ErosionLabelViewModel::~ErosionLabelViewModel() = default;

QCoro::Task<> ErosionLabelViewModel::CreateErosionResult()
{
    if (_erosionLabelId.isNull() || _checklistResultId.isNull())
        return []() -> QCoro::Task<> { co_return; }();
    return _saver->Request();
}

void ErosionLabelViewModel::EnableAutoSave(std::weak_ptr<Shared::Services::IChecklistProvider> provider)
{
    _provider = std::move(provider);
    if (_autoSave)
        return;
    _autoSave = true;
    connect(this, &ErosionLabelViewModel::IsDoneChanged, this, &ErosionLabelViewModel::SaveOnChange);
}

QCoro::Task<> ErosionLabelViewModel::WhenSaved() { return _saver->WhenIdle(); }

void ErosionLabelViewModel::SaveOnChange() { Lumivast::Common::Extensions::TaskExtensions::FireAndForget(CreateErosionResult()); }

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Erosion
