/*
 * Runs each lookup through a fresh TranslateExtension, so no state passes from one call to the
 * next.
 */
#include "Ostrel_ServiceApp.Core/Shared/Localization/TextLookup.h"

#include "Ostrel_ServiceApp.Core/Shared/Localization/TranslateExtension.h"

namespace Ostrel_ServiceApp::Core::Shared::Localization {

TextLookup::TextLookup(QObject* parent)
    : QObject(parent)
{
}

QString TextLookup::get(const QString& key) const
{
    TranslateExtension extension;
    extension.SetText(key);
    return extension.ProvideValue();
}

} // namespace Ostrel_ServiceApp::Core::Shared::Localization
