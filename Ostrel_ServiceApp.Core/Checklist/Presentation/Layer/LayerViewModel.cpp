#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Layer/LayerViewModel.h"

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Layer {

LayerViewModel::DropdownPtr LayerViewModel::FindOption(const LayerDropdownViewModel* option) const
{
    if (!option)
        return {};
    for (const DropdownListPtr* list : {&_dropdownTop, &_dropdownLeft, &_dropdownRight}) {
        if (!*list)
            continue;
        for (const DropdownPtr& candidate : **list) {
            if (candidate.get() == option)
                return candidate;
        }
    }
    return {};
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Layer
