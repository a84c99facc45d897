#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Lumivast::Plugins::Localisation {

//! The languages a text-provider builder offers and the one active.
class ILanguageBuilder
{
public:
    virtual ~ILanguageBuilder() = default;

    //! The language folder names; none when there are none.
    [[nodiscard]] virtual std::optional<QStringList> LanguageFolder() const = 0;
    [[nodiscard]] virtual QString DefaultLanguage() const = 0;
    //! The active language folder; the empty string when none is active.
    [[nodiscard]] virtual QString GetLanguageTag() const = 0;

protected:
    ILanguageBuilder() = default;
    ILanguageBuilder(const ILanguageBuilder&) = default;
    ILanguageBuilder& operator=(const ILanguageBuilder&) = default;
};

} // namespace Lumivast::Plugins::Localisation
