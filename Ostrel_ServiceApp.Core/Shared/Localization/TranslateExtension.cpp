/*
 * Turns a key into display text. Construction settles the culture and the resource manager;
 * ProvideValue then looks up whatever key SetText stored last, so one object can serve several
 * keys in turn.
 */
#include "Ostrel_ServiceApp.Core/Shared/Localization/TranslateExtension.h"

#include "Ostrel_ServiceApp.Core/Shared/Localization/ILocalize.h"
#include "Ostrel_ServiceApp.Core/Shared/Localization/LocalizationResources.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/System/Exception.h"

namespace Ostrel_ServiceApp::Core::Shared::Localization {

namespace {

QLocale CultureOf(const TranslateExtension::LocalizeSource& localize)
{
    // An empty std::function would throw when called, so it is tested first.
    if (!localize)
        return QLocale();
    try {
        if (const std::shared_ptr<ILocalize> service = localize())
            return service->GetCurrentCultureInfo();
    } catch (...) {
        // No localisation service: the current culture serves.
    }
    return QLocale();
}

} // namespace

TranslateExtension::TranslateExtension(const LocalizeSource& localize)
    : TranslateExtension(localize, LocalizationResources::Instance())
{
}

TranslateExtension::TranslateExtension(const LocalizeSource& localize,
                                       const IResourceManager& resourceManager)
    : _culture(CultureOf(localize))
    , _resourceManager(&resourceManager)
{
}

QString TranslateExtension::ProvideValue() const
{
    // Only the test trims: " Sync " is looked up with its spaces.
    if (_text.trimmed().isEmpty())
        return QStringLiteral("");
    QString translation;
    try {
        translation = _resourceManager->GetString(_text, _culture);
    } catch (...) {
        Lumivast::Common::Debugging::Logger::Error(
            QStringLiteral("Could not translate '%1': %2").arg(_text, Lumivast::Common::System::ExceptionMessage(std::current_exception())),
            QStringLiteral("ProvideValue"));
        translation = _text;
    }
    // Tests for null, not empty, so a translation that is deliberately empty is returned as it is
    // and only a missing one falls back to the key.
    return translation.isNull() ? _text : translation;
}

} // namespace Ostrel_ServiceApp::Core::Shared::Localization
