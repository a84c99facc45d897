/*
 * Provides the doubles shared by the localisation tests: a text provider and a binder that record
 * their calls and give predictable answers, and a guard that resets the global state around a
 * test. Tests hand the doubles to the code under test or register them, then read the public
 * records directly.
 */
#pragma once

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Plugins.Localisation/Framework/IJsonDictionaryTextLoader.h"
#include "Lumivast.Plugins.Localisation/Framework/ILanguageBinder.h"
#include "Lumivast.Plugins.Localisation/Framework/ITextProvider.h"
#include "Lumivast.Plugins.Localisation/Framework/ServiceContainer.h"
#include "Lumivast.Plugins.Localisation/Localisation.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <mutex>
#include <vector>

namespace Lumivast::Plugins::Localisation::Testing {

//! A loader and provider that records what it is asked to load and fails for chosen paths;
//! every text is "<namespace>/<type>/<key>".
class RecordingTextProvider : public Framework::IJsonDictionaryTextLoader, public Framework::ITextProvider
{
public:
    struct Request
    {
        QString namespaceKey;
        QString typeKey;
        QString path;
        // Lets tests compare whole request lists with EXPECT_EQ.
        friend bool operator==(const Request&, const Request&) = default;
    };

    void LoadJsonDictionary(const QString& namespaceKey, const QString& typeKey, const QString& resourcePath) override
    {
        std::lock_guard guard(lock);
        // Recorded before the check for failure, so a load that throws still shows up as a
        // request.
        requests.push_back({namespaceKey, typeKey, resourcePath});
        if (failing.contains(resourcePath))
            throw Common::System::FileNotFoundException(QStringLiteral("no such resource ") + resourcePath);
    }
    QString GetText(const QString& namespaceKey, const QString& typeKey, const QString& entryKey) const override
    {
        return namespaceKey + QLatin1Char('/') + typeKey + QLatin1Char('/') + entryKey;
    }

    // Held only while a load is recorded; tests that read requests or change failing do so without
    // it, so no load may be running then.
    std::mutex lock;
    std::vector<Request> requests;
    QSet<QString> failing;
};

//! A binder that answers every key with itself and remembers the calls.
class RecordingBinder : public Framework::ILanguageBinder
{
public:
    // Both overloads add one entry to each list, so keys[i] and arguments[i] belong to the same
    // call; a call without arguments adds an empty list.
    QString GetText(const QString& entryKey) const override
    {
        keys.push_back(entryKey);
        arguments.push_back({});
        return entryKey;
    }
    QString GetText(const QString& entryKey, const QVariantList& args) const override
    {
        keys.push_back(entryKey);
        arguments.push_back(args);
        return entryKey;
    }

    // Mutable because the interface declares GetText const.
    mutable QStringList keys;
    mutable std::vector<QVariantList> arguments;
};

//! Empties the service container and restores the general namespace around a test.
class CleanLocalisation
{
public:
    // The namespace is saved before the test body runs, because creating a builder by namespace
    // alone changes it.
    CleanLocalisation() : _namespace(Localisation::GeneralNamespace()) { Framework::ServiceContainer::Clear(); }
    ~CleanLocalisation()
    {
        Framework::ServiceContainer::Clear();
        Localisation::SetGeneralNamespace(_namespace);
    }
    // A copy would clear the container and restore the namespace a second time when it is
    // destroyed.
    CleanLocalisation(const CleanLocalisation&) = delete;
    CleanLocalisation& operator=(const CleanLocalisation&) = delete;

private:
    QString _namespace;
};

} // namespace Lumivast::Plugins::Localisation::Testing
