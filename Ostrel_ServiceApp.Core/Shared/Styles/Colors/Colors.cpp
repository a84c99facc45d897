#include "Ostrel_ServiceApp.Core/Shared/Styles/Colors/Colors.h"

#include <QLatin1StringView>

#include <utility>

namespace Ostrel_ServiceApp::Core::Shared::Styles::Colors {

std::optional<QColor> Colors::Find(const QString& key)
{
    static constexpr std::pair<QLatin1StringView, QRgb> table[] = {
        {QLatin1StringView("BaseWhite"), BaseWhite},   {QLatin1StringView("BaseBlack"), BaseBlack},
        {QLatin1StringView("BaseBlue"), BaseBlue},     {QLatin1StringView("BaseRed"), BaseRed},
        {QLatin1StringView("BaseGreen"), BaseGreen},   {QLatin1StringView("BaseOrange"), BaseOrange},
        {QLatin1StringView("BaseGray"), BaseGray},     {QLatin1StringView("BaseBeige"), BaseBeige},
        {QLatin1StringView("BaseBorder"), BaseBorder},
    };
    for (const auto& [name, rgb] : table) {
        if (key == name)
            return QColor::fromRgb(rgb);
    }
    return std::nullopt;
}

} // namespace Ostrel_ServiceApp::Core::Shared::Styles::Colors
