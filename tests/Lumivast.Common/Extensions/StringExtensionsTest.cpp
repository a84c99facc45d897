/*
 * Pins down how the string helpers classify, clean, split and parse text, including how they treat
 * null, empty and non-ASCII input. Pattern checks and decimal parsing run as parameterized tests,
 * where each named row becomes a test of its own; the other helpers are checked directly. A null
 * QString and an empty one are different inputs throughout: the helpers in the null test throw for
 * null, while the empty string gets an ordinary answer.
 */
#include "Lumivast.Common/Extensions/StringExtensions.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>

using Lumivast::Common::Extensions::StringExtensions;
using Lumivast::Common::Types::Decimal;
namespace System = Lumivast::Common::System;

namespace {

// Inputs are UTF-8 bytes, so non-ASCII characters can be written as hex escapes. An empty literal
// gives a QString that is empty but not null, which matters because null is an argument failure.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// Carries the predicate along with its input, so that one test body serves the email, phone and
// character checks.
struct MatchCase
{
    const char* name;
    std::function<bool(const QString&)> test;
    const char* input;
    bool expected;
};

class StringPatternTest : public ::testing::TestWithParam<MatchCase>
{
};

TEST_P(StringPatternTest, MatchesAsDocumented)
{
    EXPECT_EQ(GetParam().test(U(GetParam().input)), GetParam().expected) << GetParam().input;
}

const auto IsEmail = [](const QString& s) { return StringExtensions::IsEmail(s); };
const auto IsPhone = [](const QString& s) { return StringExtensions::IsPhoneNumber(s); };
const auto IsCharacters = [](const QString& s) { return StringExtensions::IsCharacterString(s); };

// An email only has to occur somewhere in the text, whereas a phone number must fill it: one
// letter spoils it, and nine digits pass where eight do not. The email pattern is case-sensitive,
// so an upper-case domain fails. The diacritic literal is split before its last letter because a
// hex escape takes in as many hex digits as follow, and "e" is one.
INSTANTIATE_TEST_SUITE_P(
    Patterns, StringPatternTest,
    ::testing::Values(
        MatchCase{"EmailAmongWords", IsEmail, "write to max.muster@example.org today", true},
        MatchCase{"EmailPlain", IsEmail, "a@b.co", true},
        MatchCase{"EmailQuotedLocalPart", IsEmail, "\"odd(name)\"@example.org", true},
        MatchCase{"EmailAddressLiteral", IsEmail, "admin@[192.168.0.1]", true},
        MatchCase{"EmailUpperCaseDomain", IsEmail, "max@EXAMPLE.ORG", false},
        MatchCase{"EmailWithoutAt", IsEmail, "max.example.org", false},
        MatchCase{"EmailWithoutDomainDot", IsEmail, "max@localhost", false},
        MatchCase{"PhoneGrouped", IsPhone, "+49 171 234-5678", true},
        MatchCase{"PhoneNineDigits", IsPhone, "  123456789", true},
        MatchCase{"PhoneEightDigits", IsPhone, "+12 345 678", false},
        MatchCase{"PhoneLetters", IsPhone, "0171 23456x8", false},
        MatchCase{"PhoneTwoPlus", IsPhone, "++491712345678", false},
        MatchCase{"CharactersAscii", IsCharacters, "Werkzeug", true},
        MatchCase{"CharactersDiacritic", IsCharacters, "Gr\xC3\xBC\xC3\x9F" "e", false},
        MatchCase{"CharactersEmpty", IsCharacters, "", false},
        MatchCase{"CharactersWithSpace", IsCharacters, "two words", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StringExtensionsTest, EmailPatternIsKeptVerbatim)
{
    // The length, the backtick count and both ends together reveal an accidental edit or a lost
    // escape. The doubled backslashes matter: the pattern must hold the characters of the escape
    // \x01, which the regex engine resolves, and not the control character itself.
    EXPECT_EQ(StringExtensions::EmailRegex.size(), 426);
    EXPECT_EQ(StringExtensions::EmailRegex.count(u'`'), 2);
    EXPECT_TRUE(StringExtensions::EmailRegex.startsWith(u"(?:[a-z0-9!#$%&'*+/=?^_`{|}~-]+"));
    EXPECT_TRUE(StringExtensions::EmailRegex.endsWith(u"\\\\[\\x01-\\x09\\x0b\\x0c\\x0e-\\x7f])+)\\])"));
}

// In the phone text the mismatch is the very last character, so the matcher has consumed 200000
// digits before it can fail.
TEST(StringExtensionsTest, LongInputDoesNotExhaustTheMatcher)
{
    // A recursive matcher runs out of stack on such texts; the result must simply come back.
    EXPECT_FALSE(StringExtensions::IsPhoneNumber(QString(200000, u'1') + u'x'));
    // Expecting true here means that giving up on a long text and reporting no match would not
    // pass.
    EXPECT_TRUE(StringExtensions::IsEmail(QString(100000, u'a') + QStringLiteral("@b.de")));
}

TEST(StringExtensionsTest, PunctuationHandling)
{
    const QString text = U("a-b.c,d!e+f=g$h(i)\xE2\x80\x93j");  // ends with an en dash
    // Punctuation follows the Unicode categories: "+", "=" and "$" are symbols and stay, while the
    // hyphen, the brackets and the en dash go.
    EXPECT_EQ(StringExtensions::RemovePunctuation(text), U("abcde+f=g$hij"));
    // With the flag false only the hyphen is spared; the en dash is still replaced. Replacement is
    // one for one, so the neighbouring ")" and en dash become two underscores.
    EXPECT_EQ(StringExtensions::ReplacePunctuation(text, u'_', false), U("a-b_c_d_e+f=g$h_i__j"));
    EXPECT_EQ(StringExtensions::ReplacePunctuation(text, u'_', true), U("a_b_c_d_e+f=g$h_i__j"));
    // The six are the full stop, the comma, the exclamation mark, the two brackets and the en
    // dash; the flag adds the hyphen as the seventh.
    EXPECT_EQ(StringExtensions::CountPunctuation(text, false), 6);
    EXPECT_EQ(StringExtensions::CountPunctuation(text, true), 7);
    // More than digits survives: punctuation such as ":", "(" and "-" is kept, while letters,
    // spaces and the "+" sign are dropped.
    EXPECT_EQ(StringExtensions::RemoveAllNonNumericChars(U("Tel: +49 (0)171-23.4,5 x")),
              U(":49(0)171-23.4,5"));
    // The two bytes encode U+0663, the Arabic-Indic digit three, so digits outside ASCII are kept
    // too.
    EXPECT_EQ(StringExtensions::RemoveAllNonNumericChars(U("\xD9\xA3 4")), U("\xD9\xA3" "4"));
}

struct DecimalCase
{
    const char* name;
    const char* input;
    bool minusAsPunctiation;
    const char* expected; // nullptr: no number
};

class TryParseDecimalAnyPunctuationTest : public ::testing::TestWithParam<DecimalCase>
{
};

TEST_P(TryParseDecimalAnyPunctuationTest, ReadsAnyPunctuationAsTheDecimalPoint)
{
    const auto& c = GetParam();
    // Starts from a value no case expects, so the failing cases prove that the output is
    // overwritten with the default and not left as it was.
    Decimal d = Decimal(99);
    const bool parsed =
        StringExtensions::TryParseDecimalAnyPunctuation(U(c.input), d, c.minusAsPunctiation);
    if (c.expected == nullptr) {
        EXPECT_FALSE(parsed);
        EXPECT_EQ(d, Decimal());
    } else {
        ASSERT_TRUE(parsed);
        EXPECT_EQ(d, Decimal::Parse(U(c.expected))) << d.ToString().toStdString();
    }
}

// Each punctuation character is read as a decimal point, so "1.234,5" holds two points and is no
// number; there is no notion of a thousands separator. With the minus flag set, the sign of "-2,5"
// becomes a second point as well, and parsing fails.
INSTANTIATE_TEST_SUITE_P(
    Texts, TryParseDecimalAnyPunctuationTest,
    ::testing::Values(DecimalCase{"Comma", "3,5", false, "3.5"},
                      DecimalCase{"Point", "3.5", false, "3.5"},
                      DecimalCase{"TrailingComma", "12,", false, "12"},
                      DecimalCase{"TwoSeparators", "1.234,5", false, nullptr},
                      DecimalCase{"MinusKept", "-2,5", false, "-2.5"},
                      DecimalCase{"MinusAsPunctuation", "-2,5", true, nullptr},
                      DecimalCase{"Apostrophe", "7'25", false, "7.25"},
                      DecimalCase{"WhiteSpace", " 4,0 ", false, "4"},
                      DecimalCase{"Letters", "4,0 kg", false, nullptr},
                      DecimalCase{"OnlyPunctuation", ",,", false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StringExtensionsTest, SplitCutAndWhiteSpace)
{
    // Empty parts are dropped wherever they occur: at the start, between two separators and at the
    // end. A text of separators alone gives an empty list.
    EXPECT_EQ(StringExtensions::SplitToList(U(";a;;b;c;"), u';'), (QStringList{U("a"), U("b"), U("c")}));
    EXPECT_TRUE(StringExtensions::SplitToList(U(";;"), u';').isEmpty());

    EXPECT_EQ(StringExtensions::CutToCharacterCount(U("abcdef"), 3), U("abc"));
    EXPECT_EQ(StringExtensions::CutToCharacterCount(U("abc"), 3), U("abc"));
    EXPECT_EQ(StringExtensions::CutToCharacterCount(U("abc"), 0), U(""));
    // Written out with try and catch because the parameter name in the exception is checked too,
    // which EXPECT_THROW cannot do.
    try {
        (void)StringExtensions::CutToCharacterCount(U("abc"), -1);
        FAIL() << "a negative length was accepted";
    } catch (const System::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), U("maxLength"));
    }

    EXPECT_TRUE(StringExtensions::IsNullOrWhiteSpace(QString()));
    EXPECT_TRUE(StringExtensions::IsNullOrWhiteSpace(U("")));
    // The last two bytes are a no-break space, which counts as white space like the tab and the
    // line feed.
    EXPECT_TRUE(StringExtensions::IsNullOrWhiteSpace(U(" \t\n\xC2\xA0")));
    EXPECT_FALSE(StringExtensions::IsNullOrWhiteSpace(U(" x ")));
}

TEST(StringExtensionsTest, NullTextIsAnArgumentFailure)
{
    const QString none;
    // The calls are wrapped in lambdas so that each one runs inside EXPECT_THROW below and is
    // reported by name. A new helper that rejects null can be covered by adding a row.
    const std::vector<std::pair<const char*, std::function<void()>>> calls{
        {"IsEmail", [&] { (void)StringExtensions::IsEmail(none); }},
        {"IsPhoneNumber", [&] { (void)StringExtensions::IsPhoneNumber(none); }},
        {"IsCharacterString", [&] { (void)StringExtensions::IsCharacterString(none); }},
        {"RemoveAllNonNumericChars", [&] { (void)StringExtensions::RemoveAllNonNumericChars(none); }},
        {"RemovePunctuation", [&] { (void)StringExtensions::RemovePunctuation(none); }},
        {"ReplacePunctuation", [&] { (void)StringExtensions::ReplacePunctuation(none, u'.', false); }},
        {"CountPunctuation", [&] { (void)StringExtensions::CountPunctuation(none, false); }},
        {"SplitToList", [&] { (void)StringExtensions::SplitToList(none, u';'); }},
        {"CutToCharacterCount", [&] { (void)StringExtensions::CutToCharacterCount(none, 2); }},
        {"TryParseDecimalAnyPunctuation",
         [&] {
             Decimal d;
             (void)StringExtensions::TryParseDecimalAnyPunctuation(none, d, false);
         }},
    };
    for (const auto& [name, call] : calls) {
        EXPECT_THROW(call(), System::ArgumentNullException) << name;
    }
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
TEST(StringExtensionsTest, CarefullyParseFallsBackInsteadOfFailing)
{
    // Shows three number rules at once: surrounding spaces are ignored, the comma groups
    // thousands, and brackets mean a negative value.
    EXPECT_EQ(StringExtensions::CarefullyParse<int>(U(" (1,234) "), 7), -1234);
    EXPECT_EQ(StringExtensions::CarefullyParse<int>(U("1e3"), 7), 1000);
    // A fraction is not cut off to fit an int; the fallback 7 comes back instead.
    EXPECT_EQ(StringExtensions::CarefullyParse<int>(U("12.5"), 7), 7);
    // 3000000000 lies above 2147483647 and gives the fallback, while the same text parses as a
    // 64-bit integer on the next line.
    EXPECT_EQ(StringExtensions::CarefullyParse<int>(U("3000000000"), 7), 7);
    EXPECT_EQ(StringExtensions::CarefullyParse<std::int64_t>(U("3000000000"), 7), 3000000000LL);
    EXPECT_DOUBLE_EQ(StringExtensions::CarefullyParse<double>(U("2.5e-1"), 7.0), 0.25);
    EXPECT_FLOAT_EQ(StringExtensions::CarefullyParse<float>(U("-1.5"), 7.0F), -1.5F);
    // Floating-point overflow differs from integer overflow: it yields infinity, not the fallback.
    EXPECT_TRUE(std::isinf(StringExtensions::CarefullyParse<float>(U("1e300"), 7.0F)));
    // The fallback is false, so true can only come from the text, read without regard to case or
    // outer spaces.
    EXPECT_TRUE(StringExtensions::CarefullyParse<bool>(U(" TRUE "), false));
    EXPECT_TRUE(StringExtensions::CarefullyParse<bool>(U("yes"), true));
    EXPECT_EQ(StringExtensions::CarefullyParse<System::DateTime>(U("2021-01-04"), System::DateTime()),
              System::DateTime(2021, 1, 4));
    // Null gives the fallback here, in contrast to the helpers above that throw
    // ArgumentNullException.
    EXPECT_EQ(StringExtensions::CarefullyParse<int>(QString(), 7), 7);
    // A type without a conversion gives the fallback, which is what the warning is about.
    EXPECT_EQ(StringExtensions::CarefullyParse<QString>(U("text"), U("fallback")), U("fallback"));
}
#pragma GCC diagnostic pop

} // namespace
