/*
 * Derives a brush from its colour by stripping the key's suffix and asking Colors for the rest.
 */
#include "Ostrel_ServiceApp.Core/Shared/Styles/Colors/Brushes.h"

#include "Ostrel_ServiceApp.Core/Shared/Styles/Colors/Colors.h"

#include <QLatin1StringView>

namespace Ostrel_ServiceApp::Core::Shared::Styles::Colors {

std::optional<QBrush> Brushes::Find(const QString& key)
{
    static constexpr QLatin1StringView suffix("Brush");
    // Each name here must also be a key of Colors, because the result of its Find is dereferenced
    // unchecked.
    static constexpr QLatin1StringView withBrush[] = {
        QLatin1StringView("BaseWhite"), QLatin1StringView("BaseBlack"), QLatin1StringView("BaseRed"),
        QLatin1StringView("BaseGreen"), QLatin1StringView("BaseOrange"), QLatin1StringView("BaseGray"),
        QLatin1StringView("BaseBeige"),
    };
    if (!key.endsWith(suffix))
        return std::nullopt;
    // "BaseRedBrush" becomes "BaseRed" and matches; "BaseBlueBrush" becomes "BaseBlue", which is
    // not listed and gives none.
    const QString colourKey = key.chopped(suffix.size());
    for (const QLatin1StringView name : withBrush) {
        if (colourKey == name)
            return QBrush(*Colors::Find(colourKey), Qt::SolidPattern);
    }
    return std::nullopt;
}

} // namespace Ostrel_ServiceApp::Core::Shared::Styles::Colors
