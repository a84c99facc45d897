#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Enums/ScreenEnums.h"

#include <QString>
#include <QUrl>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {

//! Which entry pane of the checklist frame serves an entry type. The frame holds one pane per
//! name, each loaded once from "<Folder>/<name>ChecklistView.qml" (the normal pane from beside the
//! frame); PDF entries have no pane (empty name).
class ChecklistPaneRule
{
public:
    ChecklistPaneRule() = delete;

    [[nodiscard]] static QString PaneFor(Shared::Enums::ChecklistType type);
    //! Where the pane of that name is loaded from; empty while the application has no such pane.
    [[nodiscard]] static QUrl PaneUrl(const QString& pane);
    //! Where the photo strip of the panes is loaded from; empty while the application has none.
    [[nodiscard]] static QUrl PhotoStripUrl();

private:
    [[nodiscard]] static QUrl ExistingPage(const QString& relativePath);
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation
