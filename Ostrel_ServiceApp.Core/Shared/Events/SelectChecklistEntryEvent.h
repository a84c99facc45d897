#pragma once

#include <memory>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {
class ChecklistEntryViewModel;
}

namespace Ostrel_ServiceApp::Core::Shared::Events {

//! Published and subscribed by the checklist screens when an entry is selected.
struct SelectChecklistEntryEvent
{
    using Payload = std::shared_ptr<Checklist::Presentation::ChecklistEntryViewModel>;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Events
