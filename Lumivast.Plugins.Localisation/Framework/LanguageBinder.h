#pragma once

#include "Lumivast.Plugins.Localisation/Framework/ILanguageBinder.h"
#include "Lumivast.Plugins.Localisation/Framework/ITextProvider.h"

#include <memory>

namespace Lumivast::Plugins::Localisation::Framework {

//! The base of the language binders: looks texts up under one namespace and one type in the
//! text provider registered with the ServiceContainer, and formats them with TextFormat.
class LanguageBinder : public ILanguageBinder
{
public:
    LanguageBinder(QString namespaceName, QString typeName);

    [[nodiscard]] const QString& NamespaceName() const noexcept { return _namespaceName; }
    [[nodiscard]] const QString& TypeName() const noexcept { return _typeName; }

    //! The registered text provider, or null.
    [[nodiscard]] virtual std::shared_ptr<ITextProvider> TextProvider() const;

    //! InvalidOperationException when no text provider is registered.
    [[nodiscard]] QString GetText(const QString& entryKey) const override;
    [[nodiscard]] QString GetText(const QString& entryKey, const QVariantList& args) const override;

private:
    QString _namespaceName;
    QString _typeName;
};

} // namespace Lumivast::Plugins::Localisation::Framework
