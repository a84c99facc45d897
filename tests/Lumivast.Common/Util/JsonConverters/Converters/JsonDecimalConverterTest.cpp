/*
 * Feeds single JSON tokens to the converter and compares the outcome with a decimal's text, with
 * nothing, or with a named exception. The target type travels as a typeid, and it decides whether
 * a null token is acceptable. Parameterised cases cover the readable tokens, while plain tests
 * cover rejected tokens, the convertible types and the refusal to write.
 */
#include "Lumivast.Common/Util/JsonConverters/Converters/JsonDecimalConverter.h"

#include "Lumivast.Common/Serializing/JsonException.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using Lumivast::Common::Serializing::JsonSerializationException;
using Lumivast::Common::Types::Decimal;
using Lumivast::Common::Util::JsonConverters::Converters::JsonDecimalConverter;
namespace System = Lumivast::Common::System;

namespace {

QJsonValue Token(const char* json)
{
    // A bare value such as 12.5 is wrapped to [12.5] because QJsonDocument works with an array or
    // object at the top level. Text that fails to parse gives an empty array, and at(0) then
    // returns an undefined value instead of failing here.
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

struct ReadCase
{
    const char* name;
    const char* json;
    bool nullable;
    const char* expected; // the decimal's text; "none" for nothing
};

class JsonDecimalConverterReadTest : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(JsonDecimalConverterReadTest, ReadsNumbersAndPointStrings)
{
    const auto& c = GetParam();
    const JsonDecimalConverter converter;
    const auto value = converter.ReadJson(Token(c.json), c.nullable ? typeid(std::optional<Decimal>) : typeid(Decimal));
    // Comparing text also checks the scale: 1,234.50 must keep its last zero, which a numeric
    // comparison would not notice.
    EXPECT_EQ(value ? value->ToString() : QStringLiteral("none"), QString::fromLatin1(c.expected));
}

// LargeInteger is 2^53 + 1, which a double cannot hold, so its last digit would change on a detour
// through double. The long fraction does come back rounded to fifteen significant digits.
INSTANTIATE_TEST_SUITE_P(
    Tokens, JsonDecimalConverterReadTest,
    ::testing::Values(ReadCase{"Float", "12.5", false, "12.5"}, ReadCase{"Integer", "7", false, "7"},
                      ReadCase{"LargeInteger", "9007199254740993", false, "9007199254740993"},
                      ReadCase{"FloatFifteenDigits", "0.1234567890123456789", false, "0.123456789012346"},
                      ReadCase{"GroupedString", "\"1,234.50\"", false, "1234.50"},
                      ReadCase{"SignedString", "\" -3.5 \"", false, "-3.5"},
                      ReadCase{"TrailingSign", "\"2-\"", true, "-2"},
                      ReadCase{"NullIntoOptional", "null", true, "none"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonDecimalConverterTest, OtherTokensAreUnexpected)
{
    const JsonDecimalConverter converter;
    struct Case
    {
        const char* json;
        const char* message;
    };
    // Null is an error here because the target is a plain Decimal; the optional target accepts it
    // above.
    for (const Case& c : {Case{"null", "Unexpected token type: Null"}, Case{"true", "Unexpected token type: Boolean"},
                          Case{"{}", "Unexpected token type: Object"}, Case{"[1]", "Unexpected token type: Array"}}) {
        try {
            (void)converter.ReadJson(Token(c.json), typeid(Decimal));
            ADD_FAILURE() << c.json << " was read";
        } catch (const JsonSerializationException& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.message));
        }
    }
    // An optional target admits null, but not a boolean.
    EXPECT_THROW((void)converter.ReadJson(Token("true"), typeid(std::optional<Decimal>)), JsonSerializationException);
    EXPECT_THROW((void)converter.ReadJson(Token("\"1.234,5\""), typeid(Decimal)), System::FormatException);
    EXPECT_THROW((void)converter.ReadJson(Token("\"\""), typeid(Decimal)), System::FormatException);
    // The token is a well-formed number, so the failure is one of range and not of format.
    EXPECT_THROW((void)converter.ReadJson(Token("1e40"), typeid(Decimal)), System::OverflowException);
}

TEST(JsonDecimalConverterTest, ReadsOnly)
{
    const JsonDecimalConverter converter;
    EXPECT_TRUE(converter.CanRead());
    EXPECT_FALSE(converter.CanWrite());
    EXPECT_TRUE(converter.CanConvert(typeid(Decimal)));
    EXPECT_TRUE(converter.CanConvert(typeid(std::optional<Decimal>)));
    EXPECT_FALSE(converter.CanConvert(typeid(double)));
    QJsonValue sink;
    // The refusal matches CanWrite, which reports false.
    EXPECT_THROW(converter.WriteJson(sink, Decimal(1)), System::NotImplementedException);
}

} // namespace
