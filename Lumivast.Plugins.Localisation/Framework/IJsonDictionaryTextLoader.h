#pragma once

#include <QString>

namespace Lumivast::Plugins::Localisation::Framework {

//! Loads a JSON text dictionary from a resource path for a namespace key and a type key,
//! replacing what was loaded for them before. Throws when the resource cannot be read.
class IJsonDictionaryTextLoader
{
public:
    virtual ~IJsonDictionaryTextLoader() = default;

    virtual void LoadJsonDictionary(const QString& namespaceKey, const QString& typeKey,
                                    const QString& resourcePath) = 0;

protected:
    IJsonDictionaryTextLoader() = default;
    IJsonDictionaryTextLoader(const IJsonDictionaryTextLoader&) = default;
    IJsonDictionaryTextLoader& operator=(const IJsonDictionaryTextLoader&) = default;
};

} // namespace Lumivast::Plugins::Localisation::Framework
