/*
 * Forwards both lookups to the inner binder with the prefix joined to the key. Nested prefixes add
 * up from the inside: "b_" around "a_" looks "title" up as "a_b_title".
 */
#include "Lumivast.Plugins.Localisation/PrefixingLanguageBinder.h"

namespace Lumivast::Plugins::Localisation {

PrefixingLanguageBinder::PrefixingLanguageBinder(QString prefix, std::shared_ptr<Framework::ILanguageBinder> innerBinder)
    : DecoratingLanguageBinder(std::move(innerBinder))
    , _prefix(std::move(prefix))
{
}

QString PrefixingLanguageBinder::GetText(const QString& entryKey) const
{
    return InnerBinder()->GetText(_prefix + entryKey);
}

QString PrefixingLanguageBinder::GetText(const QString& entryKey, const QVariantList& args) const
{
    return InnerBinder()->GetText(_prefix + entryKey, args);
}

} // namespace Lumivast::Plugins::Localisation
