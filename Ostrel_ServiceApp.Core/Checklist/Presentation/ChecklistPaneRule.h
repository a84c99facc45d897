#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Enums/ScreenEnums.h"

#include <QString>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {

//! Which entry pane of the checklist frame serves an entry type. The frame holds one pane per
//! name, each loaded once from "<name>ChecklistView.qml"; PDF entries have no pane (empty name).
class ChecklistPaneRule
{
public:
    ChecklistPaneRule() = delete;

    [[nodiscard]] static QString PaneFor(Shared::Enums::ChecklistType type);
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation
