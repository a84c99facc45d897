/*
 * Looks texts up under a fixed namespace and type. The provider is fetched anew through the
 * virtual TextProvider on each lookup, so one registered later is picked up and a derived class
 * can step in, as EventedLanguageBinder does.
 */
#include "Lumivast.Plugins.Localisation/Framework/LanguageBinder.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Plugins.Localisation/Framework/ServiceContainer.h"
#include "Lumivast.Plugins.Localisation/Framework/TextFormat.h"

namespace Lumivast::Plugins::Localisation::Framework {

LanguageBinder::LanguageBinder(QString namespaceName, QString typeName)
    : _namespaceName(std::move(namespaceName))
    , _typeName(std::move(typeName))
{
}

std::shared_ptr<ITextProvider> LanguageBinder::TextProvider() const
{
    return ServiceContainer::TryResolve<ITextProvider>();
}

QString LanguageBinder::GetText(const QString& entryKey) const
{
    // This shared_ptr keeps the provider alive during the lookup, even if the container drops it
    // meanwhile.
    const auto provider = TextProvider();
    if (!provider)
        throw Common::System::InvalidOperationException(QStringLiteral("No text provider is registered."));
    return provider->GetText(_namespaceName, _typeName, entryKey);
}

QString LanguageBinder::GetText(const QString& entryKey, const QVariantList& args) const
{
    // The text is read as a format here even with no arguments, so literal braces must be doubled.
    return TextFormat::Format(GetText(entryKey), args);
}

} // namespace Lumivast::Plugins::Localisation::Framework
