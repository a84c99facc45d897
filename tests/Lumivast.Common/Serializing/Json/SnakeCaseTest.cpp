/*
 * Runs a table of names through ToSnakeCase, each row as a test of its own, and then checks
 * DefaultJsonKey, which follows the same rule except for one name it leaves alone. A new rule for
 * splitting words needs a new row, whose input must differ from the others because the test's name
 * is built from it.
 */
#include "Lumivast.Common/Serializing/Json/SnakeCase.h"

#include <gtest/gtest.h>

#include <string>

using Lumivast::Common::Serializing::Json::DefaultJsonKey;
using Lumivast::Common::Serializing::Json::ToSnakeCase;

namespace {

struct SnakeCaseCase
{
    const char* name;
    const char* snake;
};

// Adds nothing to its base; TEST_P needs a named class that fixes the parameter type.
class SnakeCaseTest : public ::testing::TestWithParam<SnakeCaseCase>
{
};

TEST_P(SnakeCaseTest, SplitsWordsAtCapitals)
{
    EXPECT_EQ(ToSnakeCase(QString::fromLatin1(GetParam().name)), QString::fromLatin1(GetParam().snake));
}

INSTANTIATE_TEST_SUITE_P(
    Names, SnakeCaseTest,
    ::testing::Values(SnakeCaseCase{"CreatedAt", "created_at"},
                      SnakeCaseCase{"CustomerNo", "customer_no"},
                      SnakeCaseCase{"Id", "id"},
                      SnakeCaseCase{"PressureTest", "pressure_test"},
                      // Acronyms are one word; the capital before a lower-case letter starts the next.
                      SnakeCaseCase{"CRC32", "crc32"},
                      SnakeCaseCase{"PDFPath", "pdf_path"},
                      SnakeCaseCase{"AmountFS", "amount_fs"},
                      SnakeCaseCase{"UserID", "user_id"},
                      SnakeCaseCase{"IOStream", "io_stream"},
                      // Digits stay with the word before them.
                      SnakeCaseCase{"LabelInputLeft0TranslationId", "label_input_left0_translation_id"},
                      SnakeCaseCase{"Crc32Value", "crc32_value"},
                      SnakeCaseCase{"camelCase", "camel_case"},
                      SnakeCaseCase{"already_snake", "already_snake"},
                      SnakeCaseCase{"Mixed_Case", "mixed_case"},
                      SnakeCaseCase{"_Private", "_private"},
                      SnakeCaseCase{"A", "a"},
                      SnakeCaseCase{"", ""}),
    [](const ::testing::TestParamInfo<SnakeCaseCase>& info) {
        // GoogleTest accepts only unique, non-empty names of letters, digits and underscores. The
        // prefix keeps "Empty" from clashing with a row: "_Private" becomes "N_Private", and only
        // the empty input gives "Empty".
        const std::string name = info.param.name;
        return name.empty() ? std::string("Empty") : "N" + name;
    });

TEST(DefaultJsonKey, KeepsIdAndSnakesEveryOtherName)
{
    // The exception holds for this exact spelling only: "ID" is lowered, and an Id at the end of a
    // longer name is converted like any other word.
    EXPECT_EQ(DefaultJsonKey(u"Id"), QStringLiteral("Id"));
    EXPECT_EQ(DefaultJsonKey(u"ID"), QStringLiteral("id"));
    EXPECT_EQ(DefaultJsonKey(u"Version"), QStringLiteral("version"));
    EXPECT_EQ(DefaultJsonKey(u"CustomerId"), QStringLiteral("customer_id"));
}

} // namespace
