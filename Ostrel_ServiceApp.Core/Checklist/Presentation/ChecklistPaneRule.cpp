/*
 * Chooses the QML page to show for a checklist entry in two steps: the entry type gives a pane
 * name, and the name gives a page URL. Every URL passes through one existence check, so a page
 * absent from the resources comes out as an empty URL.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistPaneRule.h"

#include "Ostrel_ServiceApp.Core/App.h"

#include <QFile>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {

QString ChecklistPaneRule::PaneFor(Shared::Enums::ChecklistType type)
{
    using Shared::Enums::ChecklistType;
    switch (type) {
    case ChecklistType::Normal:
        return QStringLiteral("Normal");
    case ChecklistType::Erosion:
        return QStringLiteral("Erosion");
    case ChecklistType::Hardness:
    // Both measured types share one pane.
    case ChecklistType::BoardThickness:
        return QStringLiteral("Measurement");
    case ChecklistType::Layer:
        return QStringLiteral("Layer");
    case ChecklistType::Spareparts:
        return QStringLiteral("Spareparts");
    case ChecklistType::Pressure:
        return QStringLiteral("Pressure");
    // PDF has no pane of its own and takes the return after the switch.
    case ChecklistType::PDF:
        break;
    }
    return QStringLiteral("");
}

QUrl ChecklistPaneRule::PaneUrl(const QString& pane)
{
    if (pane.isEmpty())
        return {};
    // The normal pane lies beside the frame; every other pane in the folder of its entry type.
    if (pane == QLatin1String("Normal"))
        return ExistingPage(QStringLiteral("Checklist/Presentation/NormalChecklistView.qml"));
    // Only this folder's name differs from its pane: "Spareparts" gives
    // Sparepart/SparepartsChecklistView.qml, while "Layer" gives Layer/LayerChecklistView.qml.
    const QString folder = pane == QLatin1String("Spareparts") ? QStringLiteral("Sparepart") : pane;
    return ExistingPage(QStringLiteral("Checklist/Presentation/%1/%2ChecklistView.qml").arg(folder, pane));
}

QUrl ChecklistPaneRule::PhotoStripUrl()
{
    return ExistingPage(QStringLiteral("Checklist/Presentation/Image/ChecklistImageView.qml"));
}

QUrl ChecklistPaneRule::ExistingPage(const QString& relativePath)
{
    const QUrl url = App::PageUrl(relativePath);
    // QFile finds resources by a leading colon, not by URL, so the path /a/b.qml is looked up as
    // :/a/b.qml.
    return QFile::exists(QLatin1Char(':') + url.path()) ? url : QUrl();
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation
