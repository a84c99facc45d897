#pragma once

#include "Lumivast.Plugins.Localisation/Framework/IJsonDictionaryTextLoader.h"
#include "Lumivast.Plugins.Localisation/Framework/ITextProvider.h"

#include <QHash>
#include <QString>

#include <mutex>

namespace Lumivast::Plugins::Localisation::Framework {

//! Text dictionaries carried as resources, both their loader and their provider. A resource path
//! ("LocalisationResources.Text.de.Translations.json") is read below a resource root: ":/" (the
//! application's Qt resources) by default, or a folder. A dictionary is one JSON object whose
//! members map entry keys to texts: {"title": "Werkzeuge", "count": "{0} Formen"}.
//!
//! With error masking on, a text missing from the loaded dictionaries is answered with its
//! entry key, so a screen shows the key instead of failing; off, it is a KeyNotFoundException.
//! Thread-safe: loading and lookups may run on different threads.
class EmbeddedResourceJsonDictionaryTextProvider : public IJsonDictionaryTextLoader, public ITextProvider
{
public:
    explicit EmbeddedResourceJsonDictionaryTextProvider(bool maskErrors = true,
                                                        QString resourceRoot = QStringLiteral(":/"));

    [[nodiscard]] bool MaskErrors() const noexcept { return _maskErrors; }
    [[nodiscard]] const QString& ResourceRoot() const noexcept { return _resourceRoot; }

    //! FileNotFoundException for a resource that does not exist, FormatException for one that
    //! is no JSON object of texts; what was loaded before stays then.
    void LoadJsonDictionary(const QString& namespaceKey, const QString& typeKey, const QString& resourcePath) override;

    [[nodiscard]] QString GetText(const QString& namespaceKey, const QString& typeKey,
                                  const QString& entryKey) const override;

private:
    bool _maskErrors;
    QString _resourceRoot;
    mutable std::mutex _lock;
    // Namespace key and type key, joined by a line break, to the dictionary.
    QHash<QString, QHash<QString, QString>> _dictionaries;
};

} // namespace Lumivast::Plugins::Localisation::Framework
