/*
 * Checks how translations are loaded from the signed-in user's database and looked up by field id.
 * Rows are seeded, a load reads those of the current language, and lookups are answered from that
 * loaded list until another load succeeds. Changing the language alone therefore changes no
 * answer, and a failed load leaves the earlier texts in place.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/TranslationService.h"

#include "tests/Ostrel_ServiceApp.Core/support/SignedInUserDatabase.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.EntityModel.Synchronization/Exceptions/NoSignedInUserException.h"
#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Core::Shared::Services;
using namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models;
using Lumivast::Testing::WaitFor;

namespace {

class TranslationServiceTest : public ::testing::Test
{
protected:
    // Language and text are read as UTF-8, which the umlauts in the literals need. The status
    // parameter lets a test seed a row marked as deleted.
    void Translate(const QUuid& field, const char* language, const char* text, const QString& status = QStringLiteral("ok"))
    {
        auto row = std::make_shared<Translations>();
        row->TranslationFieldId = field;
        row->LanguageCode = QString::fromUtf8(language);
        row->Translation = QString::fromUtf8(text);
        Db.Seed(row, status);
    }

    Ostrel_ServiceApp::Core::Tests::SignedInUserDatabase Db;
    // Must stay below Db, whose Users it takes during construction.
    TranslationService Service{Db.Users};
    const QUuid Field = QUuid::createUuid();
};

} // namespace

TEST_F(TranslationServiceTest, ALookupBeforeTheFirstLoadFailsInGerman)
{
    EXPECT_EQ(Service.CurrentLanguage(), QStringLiteral("de-DE"));
    // A lookup without a load throws, which keeps a forgotten load apart from a field that merely
    // has no translation.
    try {
        (void)Service.GetTranslationForFieldId(Field);
        FAIL() << "no error";
    } catch (const Lumivast::Common::System::NullReferenceException& error) {
        EXPECT_STREQ(error.what(), "TranslationService.LoadTranslationsForCurrentLanguage() wurde nicht aufgerufen!");
    }
}

TEST_F(TranslationServiceTest, LoadsTheExactLanguageAndAnswersTheFirstRowOfAField)
{
    // Four rows share one field. The first two match the language, and the one seeded first must
    // answer; "de-de" differs only in case and does not count; "en-GB" is there for the second
    // load.
    Translate(Field, "de-DE", "Härte");
    Translate(Field, "de-DE", "Härte (zweite)");
    Translate(Field, "de-de", "falsche Schreibung");
    Translate(Field, "en-GB", "Hardness");
    const QUuid deletedField = QUuid::createUuid();
    // The language matches, but the status keeps the row out, so this field answers with an empty
    // text just like an unknown one.
    Translate(deletedField, "de-DE", "gelöscht", QStringLiteral("delete"));
    WaitFor(Service.LoadTranslationsForCurrentLanguage());
    EXPECT_EQ(Service.GetTranslationForFieldId(Field), QStringLiteral("Härte"));
    EXPECT_EQ(Service.GetTranslationForFieldId(deletedField), QStringLiteral(""));
    EXPECT_EQ(Service.GetTranslationForFieldId(QUuid::createUuid()), QStringLiteral(""));

    // A new language is only stored; the loaded texts stay until the next load.
    Service.SetCurrentLanguage(QStringLiteral("en-GB"));
    EXPECT_EQ(Service.CurrentLanguage(), QStringLiteral("en-GB"));
    EXPECT_EQ(Service.GetTranslationForFieldId(Field), QStringLiteral("Härte"));
    // The same field now answers in English, so a load replaces the earlier list and does not add
    // to it.
    WaitFor(Service.LoadTranslationsForCurrentLanguage());
    EXPECT_EQ(Service.GetTranslationForFieldId(Field), QStringLiteral("Hardness"));

    // A language without rows loads an empty list.
    Service.SetCurrentLanguage(QStringLiteral("ru-RU"));
    WaitFor(Service.LoadTranslationsForCurrentLanguage());
    // An empty list is still a loaded one: the lookup gives an empty text and does not throw as it
    // does before the first load.
    EXPECT_EQ(Service.GetTranslationForFieldId(Field), QStringLiteral(""));
}

TEST_F(TranslationServiceTest, AFailedLoadKeepsThePreviousTranslations)
{
    Translate(Field, "de-DE", "Härte");
    WaitFor(Service.LoadTranslationsForCurrentLanguage());
    // Without an active user the next load throws, and the list from the load above must survive
    // that.
    WaitFor(Db.Users->RemoveCurrentActiveUser());
    EXPECT_THROW(WaitFor(Service.LoadTranslationsForCurrentLanguage()),
                 Lumivast::EntityModel::Synchronization::Exceptions::NoSignedInUserException);
    EXPECT_EQ(Service.GetTranslationForFieldId(Field), QStringLiteral("Härte"));
}
