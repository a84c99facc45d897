#pragma once

#include <QString>

namespace Lumivast::Plugins::Localisation::Framework {

//! Serves the loaded texts by namespace key, type key and entry key.
class ITextProvider
{
public:
    virtual ~ITextProvider() = default;

    [[nodiscard]] virtual QString GetText(const QString& namespaceKey, const QString& typeKey,
                                          const QString& entryKey) const = 0;

protected:
    ITextProvider() = default;
    ITextProvider(const ITextProvider&) = default;
    ITextProvider& operator=(const ITextProvider&) = default;
};

} // namespace Lumivast::Plugins::Localisation::Framework
