/*
 * Reads and writes the culture as one text setting, so the name SetLocale stores is what
 * GetCurrentCultureInfo later parses.
 */
#include "Ostrel_ServiceApp.Core/Shared/Localization/Localize.h"

#include <QSettings>

namespace Ostrel_ServiceApp::Core::Shared::Localization {

Localize::Localize(std::shared_ptr<QSettings> settings)
    : _settings(settings ? std::move(settings) : std::make_shared<QSettings>())
{
}

Localize::~Localize() = default;

QLocale Localize::GetCurrentCultureInfo()
{
    // The default applies only while the key is absent; a stored name that QLocale can't parse
    // gives the C locale, not German.
    const QString name = _settings->value(QLatin1String(PreferenceKey), QLatin1String(DefaultCulture)).toString();
    return QLocale(name);
}

void Localize::SetLocale(const QLocale& culture)
{
    // The full "language-territory" name ("en-US"); bcp47Name would drop a default territory.
    _settings->setValue(QLatin1String(PreferenceKey), culture.name().replace(u'_', u'-'));
}

} // namespace Ostrel_ServiceApp::Core::Shared::Localization
