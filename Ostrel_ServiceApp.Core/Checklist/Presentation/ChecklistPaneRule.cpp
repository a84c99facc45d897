#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistPaneRule.h"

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
    case ChecklistType::BoardThickness:
        return QStringLiteral("Measurement");
    case ChecklistType::Layer:
        return QStringLiteral("Layer");
    case ChecklistType::Spareparts:
        return QStringLiteral("Spareparts");
    case ChecklistType::Pressure:
        return QStringLiteral("Pressure");
    case ChecklistType::PDF:
        break;
    }
    return QStringLiteral("");
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation
