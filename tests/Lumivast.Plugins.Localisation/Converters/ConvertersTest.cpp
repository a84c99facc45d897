/*
 * Passes a RecordingBinder to each converter as the converter parameter and compares the text that
 * comes back. That binder answers with the key it is given, so the expected results are keys
 * rather than translated sentences. Both tests also pass a parameter that holds no binder.
 */
#include "Lumivast.Plugins.Localisation/Converters/DateTimeToPrettyStringConverter.h"
#include "Lumivast.Plugins.Localisation/Converters/TranslateTextConverter.h"

#include "Lumivast.Plugins.Localisation/DateTimePrettifier/TextConstants.h"

#include "../LocalisationTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Lumivast::Plugins::Localisation;
using Lumivast::Common::System::DateTime;

TEST(ConvertersTest, TranslateWithTheBinderParameter)
{
    const Converters::TranslateTextConverter converter;
    const auto binder = std::make_shared<Testing::RecordingBinder>();
    // A QVariant keeps the static type it was built from, so the pointer is upcast to the
    // interface first; a variant made from the RecordingBinder pointer would carry a different
    // type.
    const QVariant parameter = QVariant::fromValue(std::shared_ptr<Framework::ILanguageBinder>(binder));
    EXPECT_EQ(converter.Convert(QStringLiteral("title"), QMetaType::fromType<QString>(), parameter, QLocale()),
              QStringLiteral("title"));
    EXPECT_EQ(binder->keys, QStringList{QStringLiteral("title")});

    for (const QVariant& other : {QVariant(), QVariant(QStringLiteral("binder")), QVariant(3)}) {
        const QString text = converter.Convert(QStringLiteral("title"), QMetaType(), other, QLocale());
        EXPECT_TRUE(text.isNull());
    }
}

TEST(ConvertersTest, PrettifyWithTheBinderParameter)
{
    const Converters::DateTimeToPrettyStringConverter converter;
    const auto binder = std::make_shared<Testing::RecordingBinder>();
    const QVariant parameter = QVariant::fromValue(std::shared_ptr<Framework::ILanguageBinder>(binder));
    EXPECT_EQ(converter.Convert(DateTime::Now().AddDays(-3), QMetaType(), parameter, QLocale()),
              DateTimePrettifier::TextConstants::XDaysAgo);

    const QString none = converter.Convert(DateTime::Now(), QMetaType(), QVariant(), QLocale());
    // Empty but not null, whereas the text converter returns a null string without a binder.
    EXPECT_FALSE(none.isNull());
    EXPECT_TRUE(none.isEmpty());
}

} // namespace
