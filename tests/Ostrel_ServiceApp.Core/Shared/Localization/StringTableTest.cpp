/*
 * Covers the path from a text key to the German text on screen. TranslateExtension passes its key
 * to a resource manager, by default the shared table, and falls back to the key itself when
 * nothing is found or the lookup throws. TextResource offers the same texts through named
 * accessors. A culture can be supplied by an ILocalize or set on TextResource, but it doesn't
 * alter the text that comes back. TextResource's culture is static state and has to be reset after
 * use.
 */
#include "Ostrel_ServiceApp.Core/Shared/Localization/ILocalize.h"
#include "Ostrel_ServiceApp.Core/Shared/Localization/LocalizationResources.h"
#include "Ostrel_ServiceApp.Core/Shared/Localization/Localize.h"
#include "Ostrel_ServiceApp.Core/Shared/Localization/TextResource.h"
#include "Ostrel_ServiceApp.Core/Shared/Localization/TextTable.h"
#include "Ostrel_ServiceApp.Core/Shared/Localization/TranslateExtension.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "tests/support/LogCapture.h"

#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Core::Shared::Localization;

namespace {

// Runs one key through a new extension with its default culture source and resource manager, as
// the tests of plain lookups need.
QString Translate(const QString& key)
{
    TranslateExtension extension;
    extension.SetText(key);
    return extension.ProvideValue();
}

// Fails on every lookup, which lets a test reach the extension's error path without damaging the
// real table.
class ThrowingResourceManager : public IResourceManager
{
public:
    QString GetString(const QString&, const std::optional<QLocale>&) const override
    {
        throw Lumivast::Common::System::InvalidOperationException(QStringLiteral("resource missing"));
    }
};

// Reports US English whatever is set, so a lookup can run under a culture other than German.
class FixedLocalize : public ILocalize
{
public:
    QLocale GetCurrentCultureInfo() override { return QLocale(QStringLiteral("en-US")); }
    void SetLocale(const QLocale&) override {}
};

} // namespace

TEST(StringTableTest, HoldsSeventyThreeDistinctKeysWithTheirLineBreaks)
{
    QSet<QString> keys;
    for (const TextTable::Entry& entry : TextTable::All()) {
        keys.insert(entry.Key.toString());
        EXPECT_FALSE(entry.Text.isEmpty()) << entry.Key.toString().toStdString();
    }
    // The set drops repeated keys while the table's size counts every entry, so both being 73
    // proves that no key occurs twice.
    EXPECT_EQ(keys.size(), 73);
    EXPECT_EQ(TextTable::All().size(), 73u);

    EXPECT_EQ(TextResource::LoginServiceNotAvailableError(),
              QStringLiteral("Der Server ist im Moment nicht erreichbar oder ausgelastet.\r\n"
                             "Probieren sie es später nochmal!"));
    EXPECT_TRUE(TextResource::LoginWrongCredentialsError().startsWith(
        QStringLiteral("Ihr Anmeldeversuch war nicht erfolgreich!\r\n\r\nBitte")));
    EXPECT_TRUE(TextResource::LoginWrongRole().endsWith(QStringLiteral("einzuloggen. (Rolle)")));
    EXPECT_EQ(TextResource::PressureTemperatureUnit(), QStringLiteral("°C"));
    EXPECT_EQ(TextResource::Welcome(), QStringLiteral("Herzlich Willkommen!"));
    EXPECT_EQ(TextResource::ResourceManager().BaseName(),
              QStringLiteral("Ostrel_ServiceApp.Core.Shared.Localization.TextResource"));
}

TEST(StringTableTest, KeysAreMatchedExactlyAndMissingOnesShowAsTyped)
{
    EXPECT_EQ(Translate(QStringLiteral("Welcome")), QStringLiteral("Herzlich Willkommen!"));
    // Matching is case-sensitive: "welcome" misses the entry "Welcome" and is shown as typed.
    EXPECT_EQ(Translate(QStringLiteral("welcome")), QStringLiteral("welcome"));
    EXPECT_EQ(Translate(QStringLiteral("NoSuchKey")), QStringLiteral("NoSuchKey"));
    // The table itself answers a missing key with a null string; putting the key in its place is
    // the extension's work.
    EXPECT_TRUE(LocalizationResources::Instance().GetString(QStringLiteral("welcome"), std::nullopt).isNull());

    // Reached by key only: TextResource has no accessor for it.
    EXPECT_EQ(Translate(QStringLiteral("MouldLabelSpareparts")), QStringLiteral("Ersatzteilliste"));
    EXPECT_EQ(LocalizationResources::Instance().GetString(QStringLiteral("MouldLabelSpareparts"), std::nullopt),
              QStringLiteral("Ersatzteilliste"));
}

TEST(StringTableTest, ABlankKeyGivesTheEmptyText)
{
    // Keys made only of whitespace are not echoed like other unknown keys. They give a string that
    // is empty but not null.
    for (const QString& key : {QStringLiteral(""), QStringLiteral("   "), QStringLiteral("\t\r\n")}) {
        const QString value = Translate(key);
        EXPECT_FALSE(value.isNull());
        EXPECT_TRUE(value.isEmpty());
    }
    const TranslateExtension fresh;
    EXPECT_TRUE(fresh.Text().isEmpty());
    EXPECT_TRUE(fresh.ProvideValue().isEmpty());
}

TEST(StringTableTest, AFailingLookupIsLoggedAndShowsTheKey)
{
    // Has to exist before the lookup so that it records the entry which ProvideValue writes.
    const Lumivast::Testing::LogCapture log;
    const ThrowingResourceManager failing;
    TranslateExtension extension({}, failing);
    extension.SetText(QStringLiteral("Welcome"));
    EXPECT_EQ(extension.ProvideValue(), QStringLiteral("Welcome"));

    const auto entries = log.Entries();
    // An assertion rather than an expectation, since the lines below index the first entry and
    // must not run on an empty list.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Severity, Lumivast::Common::Debugging::Severity::Error);
    EXPECT_EQ(entries[0].Message, QStringLiteral("Could not translate 'Welcome': resource missing"));
    EXPECT_EQ(entries[0].Caller, QStringLiteral("ProvideValue"));
}

TEST(StringTableTest, EveryCultureYieldsTheGermanTexts)
{
    // The culture comes from a callback that supplies the localisation service. QLocale's name is
    // written with an underscore, hence "en_US" for "en-US".
    TranslateExtension english([] { return std::make_shared<FixedLocalize>(); });
    EXPECT_EQ(english.Culture().name(), QStringLiteral("en_US"));
    english.SetText(QStringLiteral("SyncStart"));
    EXPECT_EQ(english.ProvideValue(), QStringLiteral("Synchronisation starten"));

    // A localisation service that fails leaves the current culture.
    TranslateExtension failing([]() -> std::shared_ptr<ILocalize> {
        throw Lumivast::Common::System::InvalidOperationException();
    });
    EXPECT_EQ(failing.Culture(), QLocale());

    TextResource::SetCulture(QLocale(QStringLiteral("ru-RU")));
    EXPECT_EQ(TextResource::MouldSave(), QStringLiteral("Speichern"));
    // The culture is shared by the whole process, so it is removed again to keep Russian out of
    // later tests.
    TextResource::SetCulture(std::nullopt);
    EXPECT_FALSE(TextResource::Culture().has_value());
}

TEST(LocalizeTest, TheCulturePreferenceDefaultsToGermanAndHasNoEffectOnTexts)
{
    // Declared before the settings, so it is destroyed after them and the folder still exists when
    // QSettings writes its file on destruction.
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto settings = std::make_shared<QSettings>(folder.filePath(QStringLiteral("app.ini")), QSettings::IniFormat);
    const auto localize = std::make_shared<Localize>(settings);
    // The ini file is new and holds no culture, so this is the built-in default.
    EXPECT_EQ(localize->GetCurrentCultureInfo(), QLocale(QLocale::German, QLocale::Germany));

    localize->SetLocale(QLocale(QStringLiteral("en-US")));
    // The preference is stored under "culture" in the hyphenated form, and the next read turns it
    // back into a locale.
    EXPECT_EQ(settings->value(QStringLiteral("culture")).toString(), QStringLiteral("en-US"));
    EXPECT_EQ(localize->GetCurrentCultureInfo(), QLocale(QLocale::English, QLocale::UnitedStates));

    // The service now reports US English, yet the text stays German: the stored preference doesn't
    // choose a translation.
    TranslateExtension extension([localize] { return localize; });
    extension.SetText(QStringLiteral("PDFCreate"));
    EXPECT_EQ(extension.ProvideValue(), QStringLiteral("PDF erstellen"));
}
