/*
 * Maps key texts to the colour constants through one table, which serves both the lookup and the
 * key list.
 */
#include "Ostrel_ServiceApp.Core/Shared/Styles/Colors/Colors.h"

#include <QLatin1StringView>

#include <utility>

namespace Ostrel_ServiceApp::Core::Shared::Styles::Colors {

namespace {

// The order of the entries is the order of Keys(), and a new constant can be found by key only
// once it is added here.
constexpr std::pair<QLatin1StringView, QRgb> table[] = {
    {QLatin1StringView("BaseWhite"), Colors::BaseWhite},   {QLatin1StringView("BaseBlack"), Colors::BaseBlack},
    {QLatin1StringView("BaseBlue"), Colors::BaseBlue},     {QLatin1StringView("BaseRed"), Colors::BaseRed},
    {QLatin1StringView("BaseGreen"), Colors::BaseGreen},   {QLatin1StringView("BaseOrange"), Colors::BaseOrange},
    {QLatin1StringView("BaseGray"), Colors::BaseGray},     {QLatin1StringView("BaseBeige"), Colors::BaseBeige},
    {QLatin1StringView("BaseBorder"), Colors::BaseBorder},
};

} // namespace

std::optional<QColor> Colors::Find(const QString& key)
{
    for (const auto& [name, rgb] : table) {
        // The match is case-sensitive. The constants have a zero alpha byte, which fromRgb
        // ignores: 0xE3000B becomes an opaque red, where fromRgba would make it fully transparent.
        if (key == name)
            return QColor::fromRgb(rgb);
    }
    return std::nullopt;
}

QStringList Colors::Keys()
{
    QStringList keys;
    for (const auto& entry : table)
        keys.append(entry.first);
    return keys;
}

} // namespace Ostrel_ServiceApp::Core::Shared::Styles::Colors
