/*
 * Turns changes of a layer result into saves through the checklist provider. The signals connected
 * by `EnableAutoSave` lead to `SaveOnChange`, which starts `CreateOrUpdateLayerResult` without
 * waiting for it; that method checks whether there is enough to save and passes the request to the
 * one saver that `WhenSaved` also waits on.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Layer/LayerViewModel.h"

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ProviderSaver.h"

#include "Lumivast.Common/Extensions/TaskExtensions.h"

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Layer {

// `_provider` is still empty here but already constructed, as it is declared before `_saver`; keep
// that order.
LayerViewModel::LayerViewModel(QObject* parent)
    : QObject(parent),
      _saver(Shared::ViewModels::MakeProviderSaver(this, _provider, &Shared::Services::IChecklistProvider::CreateOrUpdateLayerResult,
                                                   &LayerViewModel::SetLayerResultId, QStringLiteral("layer result")))
{
    Shared::ViewModels::KeepCppOwnership(this);
}

LayerViewModel::~LayerViewModel() = default;

// Not a coroutine itself: it hands on the saver's task, or one that finishes at once when there is
// nothing to save.
QCoro::Task<> LayerViewModel::CreateOrUpdateLayerResult()
{
    // Values typed before a left option is chosen are kept and saved with that choice.
    if (_checklistResultId.isNull() || !_selectedDropdownLeft)
        return []() -> QCoro::Task<> { co_return; }();
    return _saver->Request();
}

void LayerViewModel::EnableAutoSave(std::weak_ptr<Shared::Services::IChecklistProvider> provider)
{
    _provider = std::move(provider);
    // A second call swaps the provider but must not connect again, or one change would request two
    // saves.
    if (_autoSave)
        return;
    _autoSave = true;
    for (auto signal : {&LayerViewModel::ValueLeft0Changed, &LayerViewModel::ValueLeft1Changed, &LayerViewModel::ValueLeft2Changed,
                        &LayerViewModel::ValueRight0Changed, &LayerViewModel::ValueRight1Changed, &LayerViewModel::ValueRight2Changed,
                        &LayerViewModel::DropdownTopChanged, &LayerViewModel::DropdownLeftChanged, &LayerViewModel::DropdownRightChanged,
                        &LayerViewModel::SelectedDropdownTopChanged, &LayerViewModel::SelectedDropdownLeftChanged,
                        &LayerViewModel::SelectedDropdownRightChanged})
        connect(this, signal, this, &LayerViewModel::SaveOnChange);
}

QCoro::Task<> LayerViewModel::WhenSaved() { return _saver->WhenIdle(); }

void LayerViewModel::SaveOnChange() { Lumivast::Common::Extensions::TaskExtensions::FireAndForget(CreateOrUpdateLayerResult()); }

LayerViewModel::DropdownPtr LayerViewModel::FindOption(const LayerDropdownViewModel* option) const
{
    if (!option)
        return {};
    // All three lists are searched, whichever choice is being set; a list may be null, since its
    // setter accepts that.
    for (const DropdownListPtr* list : {&_dropdownTop, &_dropdownLeft, &_dropdownRight}) {
        if (*list) {
            if (DropdownPtr found = (*list)->ItemFor(option))
                return found;
        }
    }
    return {};
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Layer
