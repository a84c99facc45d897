/*
 * Follows a TextProviderBuilder from creation through language changes, using a
 * RecordingTextProvider to see which resource paths are requested. Small subclasses override the
 * language folders and the file map to set up several languages, several files, repeated folders
 * or none. Loading a language is expected to request each mapped file, log the ones that fail,
 * mark the active folder and announce the reload to subscribers.
 */
#include "Lumivast.Plugins.Localisation/TextProviderBuilder.h"

#include "LocalisationTestSupport.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "tests/Lumivast.Common/Debugging/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace Lumivast::Plugins::Localisation;
using Lumivast::Common::Debugging::Severity;
using Testing::RecordingTextProvider;
using Request = RecordingTextProvider::Request;

// Offers the default language and German.
class GermanBuilder : public TextProviderBuilder
{
public:
    using TextProviderBuilder::TextProviderBuilder;
    std::optional<QStringList> LanguageFolder() const override
    {
        // The empty string stands for the default language, whose files have no language part in
        // their path.
        return QStringList{QStringLiteral(""), QStringLiteral("de")};
    }
};

// Loads two dictionaries.
class TwoFileBuilder : public GermanBuilder
{
public:
    using GermanBuilder::GermanBuilder;
    ResourceFileMap ResourceFiles() const override
    {
        ResourceFileMap files;
        files.Add(QStringLiteral("Translations"), QStringLiteral("Translations"));
        // Type key and file name differ on purpose, so a mix-up of the two shows in the requested
        // path and in the logged message.
        files.Add(QStringLiteral("Errors"), QStringLiteral("ErrorTexts"));
        return files;
    }
};

class DuplicateBuilder : public TextProviderBuilder
{
public:
    using TextProviderBuilder::TextProviderBuilder;
    std::optional<QStringList> LanguageFolder() const override
    {
        // The repeated folder has to make creation fail.
        return QStringList{QStringLiteral("de"), QStringLiteral("de")};
    }
};

class NoLanguagesBuilder : public TextProviderBuilder
{
public:
    using TextProviderBuilder::TextProviderBuilder;
    std::optional<QStringList> LanguageFolder() const override { return std::nullopt; }
};

// Copies the folders and their active flags into a vector that EXPECT_EQ can compare and print, in
// the order in which the list yields them. The list is dereferenced unchecked, so Languages() must
// not be null.
std::vector<std::pair<QString, bool>> Flags(const TextProviderBuilder& builder)
{
    std::vector<std::pair<QString, bool>> flags;
    for (const auto& [folder, active] : *builder.Languages())
        flags.emplace_back(folder, active);
    return flags;
}

class TextProviderBuilderTest : public ::testing::Test
{
protected:
    Testing::CleanLocalisation clean;
    Lumivast::Common::Debugging::Testing::LogCapture log;
    std::shared_ptr<RecordingTextProvider> provider = std::make_shared<RecordingTextProvider>();
    int reloads = 0;
};

TEST_F(TextProviderBuilderTest, StartsWithTheDefaultLanguage)
{
    const auto builder = TextProviderBuilder::Create(QStringLiteral("Ns"), Localisation::TextFolder, provider);
    // Creation alone loads the default language, here with a single request. The path joins the
    // resource folder, the file name and ".json" with dots.
    EXPECT_EQ(provider->requests,
              (std::vector<Request>{{QStringLiteral("Ns"), QStringLiteral("Translations"),
                                     QStringLiteral("LocalisationResources.Text.Translations.json")}}));
    EXPECT_EQ(Flags(*builder), (std::vector<std::pair<QString, bool>>{{QStringLiteral(""), true}}));
    EXPECT_EQ(builder->GetLanguageTag(), QStringLiteral(""));
    EXPECT_EQ(builder->DefaultLanguage(), QStringLiteral(""));
    EXPECT_EQ(builder->TextProvider(), provider);
    EXPECT_EQ(Localisation::GeneralNamespace(), QStringLiteral("Lumivast")); // only the namespace form sets it
}

TEST_F(TextProviderBuilderTest, SwitchesBetweenLanguageFolders)
{
    const auto builder = TextProviderBuilder::Create<GermanBuilder>(QStringLiteral("Ns"), QStringLiteral("Res"), provider);
    (void)builder->ResourcesChanged().Subscribe([&](IResourcesChanged* sender) {
        EXPECT_EQ(sender, builder.get());
        ++reloads;
    });
    // The subscription came after creation, so the initial load is not counted and the two loads
    // of this test give two reloads.
    builder->LoadResources(QStringLiteral("de"));
    EXPECT_EQ(provider->requests.back().path, QStringLiteral("Res.de.Translations.json"));
    // Exactly one folder is active after a successful load; the default is switched off when "de"
    // is switched on.
    EXPECT_EQ(Flags(*builder),
              (std::vector<std::pair<QString, bool>>{{QStringLiteral(""), false}, {QStringLiteral("de"), true}}));
    EXPECT_EQ(builder->GetLanguageTag(), QStringLiteral("de"));

    builder->LoadResources(QStringLiteral(""));
    EXPECT_EQ(provider->requests.back().path, QStringLiteral("Res.Translations.json"));
    EXPECT_EQ(Flags(*builder),
              (std::vector<std::pair<QString, bool>>{{QStringLiteral(""), true}, {QStringLiteral("de"), false}}));
    EXPECT_EQ(reloads, 2);

    // An unknown tag leaves every folder inactive.
    builder->UpdateLanguage(QStringLiteral("fr"));
    // The tag is empty both for the default language and when no folder is active, so only the
    // flags below tell the two apart.
    EXPECT_EQ(builder->GetLanguageTag(), QStringLiteral(""));
    EXPECT_EQ(Flags(*builder),
              (std::vector<std::pair<QString, bool>>{{QStringLiteral(""), false}, {QStringLiteral("de"), false}}));
}

TEST_F(TextProviderBuilderTest, AFailedFileIsLoggedAndTheReloadStillAnnounced)
{
    const auto builder = TextProviderBuilder::Create<TwoFileBuilder>(QStringLiteral("Ns"), QStringLiteral("Res"), provider);
    (void)builder->ResourcesChanged().Subscribe([&](IResourcesChanged*) { ++reloads; });
    // Set after creation, so the initial load succeeds. "fr" is not among the offered folders
    // either, yet its files are still requested.
    provider->failing.insert(QStringLiteral("Res.fr.Translations.json"));
    provider->failing.insert(QStringLiteral("Res.fr.ErrorTexts.json"));
    // Exceptions from the loader must end up in the log and not reach the caller.
    EXPECT_NO_THROW(builder->LoadResources(QStringLiteral("fr")));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(builder->GetLanguageTag(), QStringLiteral("")); // flags as before
    std::vector<QString> warnings;
    // Entries of other severities may be in the log too, so only warnings are collected.
    for (const auto& entry : log.Entries()) {
        if (entry.Severity == Severity::Warning)
            warnings.push_back(entry.Message);
    }
    // One warning for each failed file, in the order of the file map. ASSERT stops here on a wrong
    // count, as the lines below index into the list.
    ASSERT_EQ(warnings.size(), 2U);
    EXPECT_TRUE(warnings[0].startsWith(
        QStringLiteral("Language file could not be loaded for fr.[Translations, Translations] - ")));
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("no such resource Res.fr.Translations.json")));
    EXPECT_TRUE(warnings[1].startsWith(QStringLiteral("Language file could not be loaded for fr.[Errors, ErrorTexts] - ")));

    // One file of two fails: the other is loaded and its folder becomes active.
    provider->failing = {QStringLiteral("Res.de.ErrorTexts.json")};
    // Translations loads and ErrorTexts fails; one success is enough to make "de" the active
    // folder, whereas the two failures for "fr" left the flags alone.
    builder->LoadResources(QStringLiteral("de"));
    EXPECT_EQ(builder->GetLanguageTag(), QStringLiteral("de"));
    // The recorder notes a request before it throws, so the failed file is the last entry.
    EXPECT_EQ(provider->requests.back(),
              (Request{QStringLiteral("Ns"), QStringLiteral("Errors"), QStringLiteral("Res.de.ErrorTexts.json")}));
}

TEST_F(TextProviderBuilderTest, LanguageListsThatAreMissingOrRepeated)
{
    // The repeated folder is rejected during creation, so no builder exists that could hold two
    // entries for "de".
    EXPECT_THROW((void)TextProviderBuilder::Create<DuplicateBuilder>(QStringLiteral("Ns"), QStringLiteral("Res"), provider),
                 Lumivast::Common::System::ArgumentException);

    const auto builder =
        TextProviderBuilder::Create<NoLanguagesBuilder>(QStringLiteral("Ns"), QStringLiteral("Res"), provider);
    // A missing language list is seen as an empty list, not as a null pointer.
    EXPECT_TRUE(builder->Languages()->IsEmpty());
    // There is no folder to activate, so the update must pass without an exception and leave the
    // tag empty.
    builder->UpdateLanguage(QStringLiteral("de"));
    EXPECT_EQ(builder->GetLanguageTag(), QStringLiteral(""));
}

TEST_F(TextProviderBuilderTest, ResourcePaths)
{
    const auto builder = TextProviderBuilder::Create(QStringLiteral("Ns"), Localisation::TextFolder, provider);
    EXPECT_EQ(builder->GetResourceFilePath(QStringLiteral(""), QStringLiteral("Translations")),
              QStringLiteral("LocalisationResources.Text.Translations.json"));
    // A null QString has to act like the empty one; otherwise the path could end up with an empty
    // language part between two dots.
    EXPECT_EQ(builder->GetResourceFilePath(QString(), QStringLiteral("Translations")),
              QStringLiteral("LocalisationResources.Text.Translations.json"));
    // A language adds one part before the file name: "Text.Translations" becomes
    // "Text.de.Translations".
    EXPECT_EQ(builder->GetResourceFilePath(QStringLiteral("de"), QStringLiteral("Translations")),
              QStringLiteral("LocalisationResources.Text.de.Translations.json"));
}

TEST_F(TextProviderBuilderTest, TheNamespaceFormReadsResourcesAndSetsTheGeneralNamespace)
{
    // No provider is passed in, so the builder has to supply its own, and the namespace given
    // becomes the general one.
    const auto builder = TextProviderBuilder::Create(QStringLiteral("MyApp"));
    EXPECT_EQ(Localisation::GeneralNamespace(), QStringLiteral("MyApp"));
    ASSERT_NE(builder->TextProvider(), nullptr);
    // The application carries no such resource here: logged, and missing texts show their keys.
    EXPECT_EQ(log.Entries().size(), 1U);
    // The provider made here returns the key for a missing text instead of throwing.
    EXPECT_EQ(builder->TextProvider()->GetText(QStringLiteral("MyApp"), QStringLiteral("Translations"),
                                               QStringLiteral("title")),
              QStringLiteral("title"));

    // Starts with one entry to show that the list is extended, not replaced: "App" stays first and
    // the two plugin names follow in a fixed order.
    QStringList assemblies{QStringLiteral("App")};
    Localisation::AddValueConverterAssemblies(assemblies);
    EXPECT_EQ(assemblies, (QStringList{QStringLiteral("App"), QStringLiteral("Lumivast.Plugins.Localisation.Framework"),
                                       QStringLiteral("Lumivast.Plugins.Localisation")}));
}

} // namespace
