#pragma once

#include "Lumivast.Plugins.Localisation/DecoratingLanguageBinder.h"

namespace Lumivast::Plugins::Localisation {

//! Puts a prefix before every entry key it passes to its inner binder ("app_" + "title").
class PrefixingLanguageBinder : public DecoratingLanguageBinder
{
public:
    //! A null prefix adds nothing. ArgumentNullException("innerBinder") for a null binder.
    PrefixingLanguageBinder(QString prefix, std::shared_ptr<Framework::ILanguageBinder> innerBinder);

    [[nodiscard]] const QString& Prefix() const noexcept { return _prefix; }

    [[nodiscard]] QString GetText(const QString& entryKey) const override;
    [[nodiscard]] QString GetText(const QString& entryKey, const QVariantList& args) const override;

private:
    QString _prefix;
};

} // namespace Lumivast::Plugins::Localisation
