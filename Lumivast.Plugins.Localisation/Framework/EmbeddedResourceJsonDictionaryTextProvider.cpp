/*
 * Reads JSON text dictionaries into memory and answers lookups from there. LoadJsonDictionary
 * parses and checks a whole resource into a local table and then puts it in place; GetText finds
 * the table by namespace and type, then the text by entry key. The two share _dictionaries, and
 * the lock covers just the access to it, so reading and parsing a file does not hold up lookups.
 */
#include "Lumivast.Plugins.Localisation/Framework/EmbeddedResourceJsonDictionaryTextProvider.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace Lumivast::Plugins::Localisation::Framework {

using namespace Lumivast::Common;

namespace {

QString DictionaryKey(const QString& namespaceKey, const QString& typeKey)
{
    // The line break keeps the parts apart: "AB" with "C" and "A" with "BC" would otherwise give
    // the same key. Neither part may contain a line break itself.
    return namespaceKey + QLatin1Char('\n') + typeKey;
}

} // namespace

EmbeddedResourceJsonDictionaryTextProvider::EmbeddedResourceJsonDictionaryTextProvider(bool maskErrors,
                                                                                       QString resourceRoot)
    : _maskErrors(maskErrors)
    , _resourceRoot(std::move(resourceRoot))
{
    // The root is simply put before the path, so "texts" becomes "texts/" while ":/" stays. An
    // empty root stays empty, as a slash would turn a relative path into an absolute one.
    if (!_resourceRoot.isEmpty() && !_resourceRoot.endsWith(QLatin1Char('/')))
        _resourceRoot += QLatin1Char('/');
}

void EmbeddedResourceJsonDictionaryTextProvider::LoadJsonDictionary(const QString& namespaceKey, const QString& typeKey,
                                                                    const QString& resourcePath)
{
    QFile resource(_resourceRoot + resourcePath);
    if (!resource.open(QIODevice::ReadOnly))
        throw System::FileNotFoundException(QStringLiteral("Could not find the resource '%1'.").arg(resourcePath));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(resource.readAll(), &error);
    // Valid JSON can still be an array, which parses without an error, hence the second test.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw System::FormatException(QStringLiteral("The resource '%1' is no JSON object: %2")
                                          .arg(resourcePath, error.error != QJsonParseError::NoError
                                                                 ? error.errorString()
                                                                 : QStringLiteral("not an object")));
    // Filled locally, so a bad entry halfway through leaves the earlier dictionary untouched.
    QHash<QString, QString> texts;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // One number, null or nested object, as in {"count": 3}, rejects the whole resource.
        if (!it.value().isString())
            throw System::FormatException(
                QStringLiteral("The entry '%1' of the resource '%2' is no text.").arg(it.key(), resourcePath));
        texts.insert(it.key(), it.value().toString());
    }
    std::lock_guard guard(_lock);
    // Replaces the whole dictionary of this pair; entries that the new resource lacks are gone,
    // not merged.
    _dictionaries.insert(DictionaryKey(namespaceKey, typeKey), std::move(texts));
}

QString EmbeddedResourceJsonDictionaryTextProvider::GetText(const QString& namespaceKey, const QString& typeKey,
                                                            const QString& entryKey) const
{
    {
        // The inner block limits the lock to the search. A text that is found is copied into the
        // return value before the lock is released, so a reload cannot take it away.
        std::lock_guard guard(_lock);
        const auto dictionary = _dictionaries.constFind(DictionaryKey(namespaceKey, typeKey));
        if (dictionary != _dictionaries.cend()) {
            const auto text = dictionary->constFind(entryKey);
            if (text != dictionary->cend())
                return *text;
        }
    }
    // Reached both when the pair has no dictionary and when its dictionary lacks the entry.
    if (_maskErrors)
        return entryKey;
    throw System::KeyNotFoundException(
        QStringLiteral("There is no text '%1' for %2.%3.").arg(entryKey, namespaceKey, typeKey));
}

} // namespace Lumivast::Plugins::Localisation::Framework
