/*
 * Translates an icon glyph into the resource path of its SVG image.
 */
#include "Ostrel_ServiceApp.Core/Shared/Styles/Icons/Icons.h"

namespace Ostrel_ServiceApp::Core::Shared::Styles::Icons {

QString Icons::ImagePath(QChar glyph)
{
    const char* name = nullptr;
    // The glyph constants are constexpr and so can be case labels; two roles with the same code
    // would not compile.
    switch (glyph.unicode()) {
    case Sync.unicode(): name = "sync"; break;
    case Info.unicode(): name = "info"; break;
    case Error.unicode(): name = "error"; break;
    case Add.unicode(): name = "add"; break;
    case Switch.unicode(): name = "switch"; break;
    case Delete.unicode(): name = "delete"; break;
    default: return QString();
    }
    // Add (0xE710) gives ":/Ostrel_ServiceApp/Icons/add.svg".
    return QStringLiteral(":/Ostrel_ServiceApp/Icons/%1.svg").arg(QLatin1String(name));
}

} // namespace Ostrel_ServiceApp::Core::Shared::Styles::Icons
