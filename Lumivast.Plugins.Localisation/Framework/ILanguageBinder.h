#pragma once

#include <QString>
#include <QVariantList>

namespace Lumivast::Plugins::Localisation::Framework {

//! Looks up the text of an entry key in the current language, optionally formatted with
//! arguments ("{0}", "{1:dd.MM.yyyy}"). Implementations are safe to call from any thread.
class ILanguageBinder
{
public:
    virtual ~ILanguageBinder() = default;

    [[nodiscard]] virtual QString GetText(const QString& entryKey) const = 0;
    [[nodiscard]] virtual QString GetText(const QString& entryKey, const QVariantList& args) const = 0;

protected:
    ILanguageBinder() = default;
    ILanguageBinder(const ILanguageBinder&) = default;
    ILanguageBinder& operator=(const ILanguageBinder&) = default;
};

} // namespace Lumivast::Plugins::Localisation::Framework
