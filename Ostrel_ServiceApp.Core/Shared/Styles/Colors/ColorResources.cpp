/*
 * Backs the property getters with lookups in Colors and Brushes, turning a missing entry into an
 * invalid QColor instead of an error.
 */
#include "Ostrel_ServiceApp.Core/Shared/Styles/Colors/ColorResources.h"

#include "Ostrel_ServiceApp.Core/Shared/Styles/Colors/Brushes.h"
#include "Ostrel_ServiceApp.Core/Shared/Styles/Colors/Colors.h"

namespace Ostrel_ServiceApp::Core::Shared::Styles::Colors {

ColorResources::ColorResources(QObject* parent)
    : QObject(parent)
{
}

QColor ColorResources::Color(const char* key)
{
    return Colors::Find(QString::fromLatin1(key)).value_or(QColor());
}

QColor ColorResources::Brush(const char* key)
{
    const auto brush = Brushes::Find(QString::fromLatin1(key));
    // Only the brush's colour is passed on; its solid pattern is implied.
    return brush ? brush->color() : QColor();
}

} // namespace Ostrel_ServiceApp::Core::Shared::Styles::Colors
