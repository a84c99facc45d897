/*
 * Tests the parser that cuts lines into fields by position and builds one record per line. A
 * record type describes its fields by specialising FixedWidthFields; for each field the parser
 * takes the named converter if it agrees to read, otherwise the one the map holds for the
 * property's type, and stores the result through a member pointer or a setter. Lines narrower than
 * the furthest field end are skipped. Sequences are lazy: lines are parsed, and most failures
 * surface, as the iterator is obtained or advanced, so the tests call begin() or ToVector() to
 * provoke them.
 */
#include "Lumivast.Common/Parser/FixedWidthParser.h"

#include "Lumivast.Common/Parser/Converters/Decimal2Converter.h"
#include "Lumivast.Common/Parser/Converters/IntConverter.h"
#include "Lumivast.Common/Parser/Extensions/PropertyInfoExtensions.h"
#include "Lumivast.Common/Parser/Utils/FixedWidthParserUtils.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/DateTimeOffset.h"
#include "Lumivast.Common/Types/Decimal.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Lumivast::Parsing::Testing {

using namespace Lumivast::Common;

// The 32-bit underlying type matters: fields of this type are read by the map's converter for that
// integer.
enum class Grade : std::int32_t
{
    Standard = 1,
    Premium = 2,
};

//! Fields at (0, 3) and (5, 2).
struct Article
{
    QString Code;
    std::int32_t Count = 0;
};

//! A field of every kind the map covers, an enumeration, and two with a converter named.
struct Delivery
{
    bool Urgent = false;
    std::optional<std::int32_t> Dock;
    std::int64_t Serial = 0;
    System::DateTimeOffset Shipped;
    std::optional<System::DateTimeOffset> Received;
    // The default differs from the value in the parsed line, so a field left unassigned would be
    // noticed.
    Grade Quality = Grade::Standard;
    Types::Decimal Price;
    QString Note;
};

//! A converter known only by its `From`.
struct UpperCase
{
    // There is no base class and no CanConvertFrom here; a From taking a string is enough for the
    // type to be named as a field's converter.
    QString From(const QString& input) const { return input.trimmed().toUpper(); }
};

//! A converter that declines to read: the property's own converter is used instead.
class Declining : public Parser::Converters::IntConverter
{
public:
    [[nodiscard]] bool CanConvertFrom() const override { return false; }
    // Returns a value that no test line contains, so a wrongly used converter would show up in the
    // parsed number.
    [[nodiscard]] std::int32_t From(const QString&) const override { return -1; }
};

struct Labelled
{
    QString Label;
    std::int32_t Number = 0;
};

// Has no FixedWidthFields specialisation, which parsing reports as an invalid operation.
struct Unannotated
{
    QString Name;
};

//! A decimal without a converter: the map has none for it.
struct Priced
{
    Types::Decimal Price;
};

} // namespace Lumivast::Parsing::Testing

namespace Lumivast::Common::Parser::Attributes {

using namespace Lumivast::Parsing::Testing;

// The specialisations stand in the namespace of the primary template and before the tests, because
// they must be declared before parsing code for these types is instantiated.
template <>
struct FixedWidthFields<Article>
{
    static std::vector<FixedWidthProperty<Article>> Properties()
    {
        // Each pair is start and length. Count covers positions 5 and 6, so a line needs at least
        // 7 characters, and positions 3 and 4 belong to no field.
        return {{QStringLiteral("Code"), &Article::Code, {0, 3}}, {QStringLiteral("Count"), &Article::Count, {5, 2}}};
    }
};

template <>
struct FixedWidthFields<Delivery>
{
    static std::vector<FixedWidthProperty<Delivery>> Properties()
    {
        // The fields adjoin without gaps: each start is the previous start plus its length, up to
        // 36 + 5 = 41. Changing one length shifts all later starts and the line in the test.
        return {
            {QStringLiteral("Urgent"), &Delivery::Urgent, {0, 1}},
            {QStringLiteral("Dock"), &Delivery::Dock, {1, 2}},
            {QStringLiteral("Serial"), &Delivery::Serial, {3, 10}},
            {QStringLiteral("Shipped"), &Delivery::Shipped, {13, 8}},
            {QStringLiteral("Received"), &Delivery::Received, {21, 8}},
            {QStringLiteral("Quality"), &Delivery::Quality, {29, 1}},
            {QStringLiteral("Price"), &Delivery::Price,
             {30, 6, FixedWidthConverterType::Of<Converters::Decimal2Converter>()}},
            {QStringLiteral("Note"), &Delivery::Note, {36, 5, FixedWidthConverterType::Of<UpperCase>()}},
        };
    }
};

template <>
struct FixedWidthFields<Labelled>
{
    static std::vector<FixedWidthProperty<Labelled>> Properties()
    {
        // A setter hides the value type that a member pointer would reveal, so QString is given
        // explicitly. The added "#" proves that the setter ran.
        return {
            FixedWidthProperty<Labelled>::WithSetter<QString>(
                QStringLiteral("Label"), {0, 2}, [](Labelled& target, QString value) { target.Label = "#" + value; }),
            {QStringLiteral("Number"), &Labelled::Number, {2, 2, FixedWidthConverterType::Of<Declining>()}},
        };
    }
};

template <>
struct FixedWidthFields<Priced>
{
    static std::vector<FixedWidthProperty<Priced>> Properties()
    {
        return {{QStringLiteral("Price"), &Priced::Price, {0, 4}}};
    }
};

} // namespace Lumivast::Common::Parser::Attributes

namespace {

using namespace Lumivast::Common;
using namespace Lumivast::Parsing::Testing;
using Parser::FixedWidthParser;
using Parser::Attributes::FixedWidthConverterType;
using Parser::Utils::FixedWidthParserUtils;

TEST(FixedWidthParserTest, ParsesWideEnoughLinesAndSkipsShortOnes)
{
    // The minimum width is 7. "ABC  12" just fits, "XYZ  1" has 6 characters and is dropped
    // without an error, and text after position 6 is ignored.
    const auto articles = FixedWidthParser::ParseStringArray<Article>(
                              QStringList{QStringLiteral("ABC  12"), QStringLiteral("XYZ  1"), QStringLiteral(""),
                                          QStringLiteral(" DE  7 and more")})
                              .ToVector();
    ASSERT_EQ(articles.size(), 2U);
    EXPECT_EQ(articles[0].Code, QStringLiteral("ABC"));
    EXPECT_EQ(articles[0].Count, 12);
    EXPECT_EQ(articles[1].Code, QStringLiteral("DE"));
    EXPECT_EQ(articles[1].Count, 7);
}

TEST(FixedWidthParserTest, EveryKindOfField)
{
    //                       U Dk Serial    Shipped Received Q Price Note
    const QString line = QStringLiteral("1 7000000004220200510000000002012345hello");
    // The line splits into 1, " 7", 0000000042, 20200510, 00000000, 2, 012345 and hello. The price
    // field therefore gives 0123.45, and the zero date gives no value for Received.
    const auto deliveries = FixedWidthParser::ParseStringArray<Delivery>(QStringList{line}).ToVector();
    ASSERT_EQ(deliveries.size(), 1U);
    const Delivery& d = deliveries[0];
    EXPECT_TRUE(d.Urgent);
    EXPECT_EQ(d.Dock, 7);
    EXPECT_EQ(d.Serial, 42);
    EXPECT_EQ(d.Shipped, System::DateTimeOffset(System::DateTime(2020, 5, 10)));
    EXPECT_EQ(d.Received, std::nullopt);
    EXPECT_EQ(d.Quality, Grade::Premium);
    EXPECT_EQ(d.Price, Types::Decimal::Parse(u"123.45"));
    EXPECT_EQ(d.Note, QStringLiteral("HELLO"));
}

TEST(FixedWidthParserTest, SettersAndDecliningConverters)
{
    const auto labelled = FixedWidthParser::ParseStringArray<Labelled>(QStringList{QStringLiteral("ab 5")}).ToVector();
    ASSERT_EQ(labelled.size(), 1U);
    EXPECT_EQ(labelled[0].Label, QStringLiteral("#ab"));
    EXPECT_EQ(labelled[0].Number, 5); // the int converter of the map, not the declining one
}

TEST(FixedWidthParserTest, AFailureEndsTheSequenceAndEarlierRecordsStay)
{
    const auto sequence = FixedWidthParser::ParseStringArray<Article>(
        QStringList{QStringLiteral("ABC  12"), QStringLiteral("DEF  x1"), QStringLiteral("GHI  3")});
    std::vector<Article> taken;
    // Obtaining the iterator already parses the first line. The second is parsed by the increment,
    // where "x1" fails as a number, while the record taken before is untouched.
    auto it = sequence.begin();
    taken.push_back(*it);
    EXPECT_THROW(++it, System::FormatException);
    ASSERT_EQ(taken.size(), 1U);
    EXPECT_EQ(taken[0].Code, QStringLiteral("ABC"));
    EXPECT_EQ(taken[0].Count, 12);
}

TEST(FixedWidthParserTest, FailuresComeWithTheFirstAdvance)
{
    // Nothing is checked before the sequence is advanced.
    const auto unannotated = FixedWidthParser::ParseStringArray<Unannotated>(QStringList{QStringLiteral("x")});
    // Creating the sequence above did not throw; the missing field description is found when the
    // first record is asked for.
    EXPECT_THROW((void)unannotated.begin(), System::InvalidOperationException);

    const auto missing = FixedWidthParser::ParseStringArray<Article>(std::nullopt);
    try {
        (void)missing.begin();
        FAIL() << "expected ArgumentNullException";
    } catch (const System::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral("lines"));
    }

    // A type the map lacks fails on the first line that is parsed, not before.
    EXPECT_TRUE(FixedWidthParser::ParseStringArray<Priced>(QStringList{QStringLiteral("12")}).ToVector().empty());
    // Price needs 4 characters. The line "12" above was skipped for its width, so no converter was
    // looked up; "1234" is wide enough and makes the lookup fail.
    EXPECT_THROW((void)FixedWidthParser::ParseStringArray<Priced>(QStringList{QStringLiteral("1234")}).begin(),
                 System::KeyNotFoundException);
}

TEST(FixedWidthParserTest, ParsesFiles)
{
    // Unlike a missing list of lines, a blank path is rejected by the call itself, without
    // begin(). The same goes for a path to a file that does not exist.
    for (const char* blank : {"", "   "}) {
        try {
            (void)FixedWidthParser::ParseFile<Article>(QString::fromUtf8(blank));
            FAIL() << "expected ArgumentNullException";
        } catch (const System::ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), QStringLiteral("path"));
        }
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_THROW((void)FixedWidthParser::ParseFile<Article>(folder.filePath(QStringLiteral("missing.txt"))),
                 System::FileNotFoundException);

    QFile file(folder.filePath(QStringLiteral("articles.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The literal is split after \xBF because A, B and C are hex digits and would be drawn into
    // the escape. The leading byte order mark must not end up in the first code, and \r\n, a lone
    // \r and \n each end a line. "ÄÖÜ  34" is 10 bytes in UTF-8 but 7 characters, so positions
    // must count characters. "short" is too narrow and is skipped.
    file.write("\xEF\xBB\xBF" "ABC  12\r\nÄÖÜ  34\rshort\nXYZ  56\n");
    // Closing writes out the buffered bytes, so the parser finds the whole file.
    file.close();
    const auto articles = FixedWidthParser::ParseFile<Article>(file.fileName()).ToVector();
    ASSERT_EQ(articles.size(), 3U);
    EXPECT_EQ(articles[0].Code, QStringLiteral("ABC"));
    EXPECT_EQ(articles[1].Code, QStringLiteral("ÄÖÜ"));
    EXPECT_EQ(articles[1].Count, 34);
    EXPECT_EQ(articles[2].Count, 56);
}

TEST(FixedWidthParserTest, UtilitiesOfOneField)
{
    const auto properties = Parser::Extensions::TypeExtensions::GetFixedWidthAttributedProperties<Delivery>();
    EXPECT_EQ(FixedWidthParserUtils::CheckMinStringWidth(properties), 41);
    // Index 6 is Price, as properties keep the order in which the specialisation lists them.
    EXPECT_EQ(Parser::Extensions::PropertyInfoExtensions::GetFixedWidthAttribute(properties[6]).Length, 6);
    EXPECT_EQ(properties[6].PropertyType(), typeid(Types::Decimal));
    // Without fields there is no furthest end to compute, so an empty list throws instead of
    // giving width 0.
    EXPECT_THROW((void)FixedWidthParserUtils::CheckMinStringWidth(std::vector<Parser::Attributes::FixedWidthProperty<Article>>()),
                 System::InvalidOperationException);

    // No converter type and a converter that declines to read both give null, the result that
    // leaves the choice to the property's own converter.
    EXPECT_EQ(FixedWidthParserUtils::CreateConverterFromType(std::nullopt), nullptr);
    EXPECT_EQ(FixedWidthParserUtils::CreateConverterFromType(FixedWidthConverterType::Of<Declining>()), nullptr);
    const auto decimal = FixedWidthConverterType::Of<Parser::Converters::Decimal2Converter>();
    EXPECT_EQ(decimal.Name(), QStringLiteral("Decimal2Converter"));
    EXPECT_NE(FixedWidthParserUtils::CreateFixedWitdhConverter(decimal),
              FixedWidthParserUtils::CreateFixedWitdhConverter(decimal)); // a new instance each time
    // The result travels in a std::any, and the cast must name exactly the type the converter
    // returns.
    EXPECT_EQ(std::any_cast<Types::Decimal>(FixedWidthParserUtils::Convert(decimal, QStringLiteral("250"))),
              Types::Decimal::Parse(u"2.50"));
    UpperCase upper;
    EXPECT_EQ(std::any_cast<QString>(FixedWidthParserUtils::ConvertWithConverter(upper, QStringLiteral(" ab"))),
              QStringLiteral("AB"));
    EXPECT_EQ(std::any_cast<QString>(
                  FixedWidthParserUtils::Convert(FixedWidthConverterType::Of<UpperCase>(), QStringLiteral("cd"))),
              QStringLiteral("CD"));

    // A value of another type than the property's cannot be assigned.
    Article article;
    // Index 1 is Count, a 32-bit integer. SetValue does not parse, so even the numeric text "12"
    // is refused because of its type.
    EXPECT_THROW(Parser::Extensions::TypeExtensions::GetFixedWidthAttributedProperties<Article>()[1].SetValue(
                     article, std::any(QStringLiteral("12"))),
                 System::ArgumentException);
}

} // namespace
