#pragma once

#include <QChar>
#include <QString>

namespace Ostrel_ServiceApp::Core::Shared::Styles::Icons {

//! The glyph roles of the pages' icons, under the font family name "Icons". The icon font
//! itself is not shipped; each role has an image of the application's own icon set instead.
class Icons
{
public:
    Icons() = delete;

    static constexpr const char* FontFamily = "Icons";

    static constexpr QChar Sync = QChar(0xE895);
    static constexpr QChar Info = QChar(0xE946);
    static constexpr QChar Error = QChar(0xEA39);
    static constexpr QChar Add = QChar(0xE710);
    static constexpr QChar Switch = QChar(0xE8AB);
    static constexpr QChar Delete = QChar(0xE74D);

    //! The resource path of the glyph's image (":/Ostrel_ServiceApp/Icons/sync.svg"), or a null
    //! QString for a character that is none of them.
    [[nodiscard]] static QString ImagePath(QChar glyph);
};

} // namespace Ostrel_ServiceApp::Core::Shared::Styles::Icons
