/*
 * Forwards both text lookups to a wrapped binder, which it co-owns, so a derived class overrides
 * just the lookup it wants to change. Overriding one lookup leaves the other as it is, because
 * each goes straight to the inner binder.
 */
#include "Lumivast.Plugins.Localisation/DecoratingLanguageBinder.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::Plugins::Localisation {

DecoratingLanguageBinder::DecoratingLanguageBinder(std::shared_ptr<Framework::ILanguageBinder> innerBinder)
    : _innerBinder(std::move(innerBinder))
{
    // Checked once here, so neither lookup has to test the pointer.
    if (!_innerBinder)
        throw Common::System::ArgumentNullException(QStringLiteral("innerBinder"));
}

QString DecoratingLanguageBinder::GetText(const QString& entryKey) const
{
    return _innerBinder->GetText(entryKey);
}

QString DecoratingLanguageBinder::GetText(const QString& entryKey, const QVariantList& args) const
{
    return _innerBinder->GetText(entryKey, args);
}

} // namespace Lumivast::Plugins::Localisation
