#pragma once

#include <QColor>
#include <QStringList>
#include <QString>

#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Styles::Colors {

//! The application-wide colour resources, looked up by key ("BaseRed") or named directly.
class Colors
{
public:
    Colors() = delete;

    static constexpr QRgb BaseWhite = 0xFFFFFF;
    static constexpr QRgb BaseBlack = 0x000000;
    static constexpr QRgb BaseBlue = 0x445AFC;
    static constexpr QRgb BaseRed = 0xE3000B;
    static constexpr QRgb BaseGreen = 0x16B93A;
    static constexpr QRgb BaseOrange = 0xFF9519;
    static constexpr QRgb BaseGray = 0x3F4547;
    static constexpr QRgb BaseBeige = 0xACA194;
    static constexpr QRgb BaseBorder = 0x7A7A7A;

    //! The colour of the key, opaque; none for a key that is not one of the nine.
    [[nodiscard]] static std::optional<QColor> Find(const QString& key);
    //! The nine keys in their fixed order.
    [[nodiscard]] static QStringList Keys();
};

} // namespace Ostrel_ServiceApp::Core::Shared::Styles::Colors
