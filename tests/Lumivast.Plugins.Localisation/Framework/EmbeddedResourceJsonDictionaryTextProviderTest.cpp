/*
 * Loads small JSON files from a temporary folder into the provider and reads single texts back by
 * namespace, type and key. The first test covers lookup, replacement by a second load and the two
 * ways of answering a missing text. The second checks that a failed load raises the right
 * exception and leaves the previously loaded dictionary in place.
 */
#include "Lumivast.Plugins.Localisation/Framework/EmbeddedResourceJsonDictionaryTextProvider.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Lumivast::Common;
using Lumivast::Plugins::Localisation::Framework::EmbeddedResourceJsonDictionaryTextProvider;

class EmbeddedResourceJsonDictionaryTextProviderTest : public ::testing::Test
{
protected:
    // The QFile closes when it goes out of scope, so the content is on disk before the provider
    // opens it. A failed ASSERT returns from this helper only; the calling test goes on.
    void Write(const QString& name, const QByteArray& content)
    {
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // GoogleTest builds a new fixture for each test, so each one starts with an empty folder,
    // which is removed with the fixture.
    QTemporaryDir folder;
};

TEST_F(EmbeddedResourceJsonDictionaryTextProviderTest, LoadsDictionariesPerNamespaceAndType)
{
    Write(QStringLiteral("Res.Translations.json"), R"({"title": "Formen", "count": "{0} Formen"})");
    Write(QStringLiteral("Res.de.Translations.json"), R"({"title": "Werkzeuge"})");
    // With false, a missing text throws KeyNotFoundException; with true, as for the masking
    // provider below, the key itself is returned.
    EmbeddedResourceJsonDictionaryTextProvider provider(false, folder.path());
    provider.LoadJsonDictionary(QStringLiteral("Ns"), QStringLiteral("Translations"),
                                QStringLiteral("Res.Translations.json"));
    EXPECT_EQ(provider.GetText(QStringLiteral("Ns"), QStringLiteral("Translations"), QStringLiteral("title")),
              QStringLiteral("Formen"));
    EXPECT_THROW((void)provider.GetText(QStringLiteral("Other"), QStringLiteral("Translations"), QStringLiteral("title")),
                 System::KeyNotFoundException);

    // A reload replaces the whole dictionary.
    provider.LoadJsonDictionary(QStringLiteral("Ns"), QStringLiteral("Translations"),
                                QStringLiteral("Res.de.Translations.json"));
    EXPECT_EQ(provider.GetText(QStringLiteral("Ns"), QStringLiteral("Translations"), QStringLiteral("title")),
              QStringLiteral("Werkzeuge"));
    // The second file has no "count", so finding the old text here would mean that the
    // dictionaries were merged.
    EXPECT_THROW((void)provider.GetText(QStringLiteral("Ns"), QStringLiteral("Translations"), QStringLiteral("count")),
                 System::KeyNotFoundException);

    // Nothing is loaded into this provider, so even an unknown namespace and type must fall back
    // to the key.
    const EmbeddedResourceJsonDictionaryTextProvider masking(true, folder.path());
    EXPECT_EQ(masking.GetText(QStringLiteral("Ns"), QStringLiteral("Translations"), QStringLiteral("count")),
              QStringLiteral("count"));
}

TEST_F(EmbeddedResourceJsonDictionaryTextProviderTest, UnreadableResourcesFailAndKeepTheOldTexts)
{
    Write(QStringLiteral("good.json"), R"({"a": "A"})");
    Write(QStringLiteral("array.json"), R"(["a"])");
    Write(QStringLiteral("number.json"), R"({"a": 1})");
    Write(QStringLiteral("broken.json"), R"({"a": )");
    // The folder ends in a slash here but not in the other test; both forms have to lead to the
    // same files.
    EmbeddedResourceJsonDictionaryTextProvider provider(false, folder.path() + QLatin1Char('/'));
    provider.LoadJsonDictionary(QStringLiteral("N"), QStringLiteral("T"), QStringLiteral("good.json"));
    EXPECT_THROW(provider.LoadJsonDictionary(QStringLiteral("N"), QStringLiteral("T"), QStringLiteral("missing.json")),
                 System::FileNotFoundException);
    // In order: a root that is not an object, a value that is not a string, and text that is not
    // valid JSON.
    for (const char* name : {"array.json", "number.json", "broken.json"}) {
        EXPECT_THROW(provider.LoadJsonDictionary(QStringLiteral("N"), QStringLiteral("T"), QString::fromUtf8(name)),
                     System::FormatException)
            << name;
    }
    // Four loads for the same namespace and type have failed by now, and the text from good.json
    // must still be there.
    EXPECT_EQ(provider.GetText(QStringLiteral("N"), QStringLiteral("T"), QStringLiteral("a")), QStringLiteral("A"));
}

} // namespace
