#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Layer/LayerViewModel.h"

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Layer {

LayerViewModel::DropdownPtr LayerViewModel::FindOption(const LayerDropdownViewModel* option) const
{
    if (!option)
        return {};
    for (const DropdownListPtr* list : {&_dropdownTop, &_dropdownLeft, &_dropdownRight}) {
        if (*list) {
            if (DropdownPtr found = (*list)->ItemFor(option))
                return found;
        }
    }
    return {};
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Layer
