/*
 * Runs TextFormat::Format over tables of format strings, one of which must produce exact text and
 * the other a FormatException. The arguments mix time, number, string and invalid values to show
 * how each is written out.
 */
#include "Lumivast.Plugins.Localisation/Framework/TextFormat.h"

#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TimeSpan.h"

#include <gtest/gtest.h>

namespace {

using namespace Lumivast::Common;
using Lumivast::Plugins::Localisation::Framework::TextFormat;

TEST(TextFormatTest, FillsPlaceholders)
{
    // The position is the placeholder number. The double 2.0 prints as "2" while 1.5 keeps its
    // fraction, and the invalid QVariant at index 2 prints as nothing.
    const QVariantList args{QVariant::fromValue(System::TimeSpan(1, 2, 3)), 2.0, QVariant(),
                            QVariant::fromValue(System::DateTime(2020, 5, 10, 14, 30)), QStringLiteral("x"), 1.5};
    struct Case
    {
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {"{0} ago", "01:02:03 ago"},
        {"{1} weeks", "2 weeks"},
        {"[{2}]", "[]"},
        {"on {3:dd.MM.yyyy} at {3:HH:mm}", "on 10.05.2020 at 14:30"},
        {"{4}{4} {5}", "xx 1.5"},
        {"{{0}} is {0}", "{0} is 01:02:03"},
        {"no placeholders", "no placeholders"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFormat::Format(QString::fromUtf8(c.format), args), QString::fromUtf8(c.text)) << c.format;
}

TEST(TextFormatTest, RejectsMalformedPlaceholders)
{
    // Six arguments allow indexes 0 to 5, so {6} is the first one out of range. The others are
    // lone braces, a name, a negative index and a placeholder that is never closed.
    for (const char* format : {"{6}", "{", "}", "{a}", "{-1}", "{0"})
        EXPECT_THROW((void)TextFormat::Format(QString::fromUtf8(format), QVariantList{1, 2, 3, 4, 5, 6}),
                     System::FormatException)
            << format;
}

} // namespace
