/*
 * Checks how media types are parsed, validated, written back as text and compared. Several tests
 * walk a table of cases, with SCOPED_TRACE naming the row in a failure. The same input goes
 * through Parse, which throws on bad text, and TryParse, which reports through its result and an
 * optional, so the two are held to the same rules. The constructor and the static helpers are then
 * tried directly with values that parsing would not produce.
 */
#include "Lumivast.MediaViewer.Core/Utils/Mimetype.h"

#include "Lumivast.MediaViewer.Core/Utils/CommonToptype.h"
#include "Lumivast.Common/System/ArgumentException.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

using Lumivast::Common::System::ArgumentException;
using Lumivast::Common::System::ArgumentNullException;
using Lumivast::MediaViewer::Core::Utils::CommonToptype;
using Lumivast::MediaViewer::Core::Utils::Mimetype;

using Parameters = std::vector<std::pair<QString, QString>>;

// The vector keeps the order of iteration, so comparing it checks the order of the parameters as
// well as their values.
Parameters ParametersOf(const Mimetype& type)
{
    Parameters parameters;
    for (const auto& [key, value] : type.Parameters())
        parameters.emplace_back(key, value);
    return parameters;
}

TEST(MimetypeTest, ParsesItsParts)
{
    struct Case
    {
        const char* input;
        const char* top;
        const char* sub;
        const char* suffix; // null: none
        Parameters parameters;
        // The expected text after parsing and writing back, with blanks around separators gone and
        // parameters joined by "; ".
        const char* text;
    };
    // A plus sign after the first semicolon belongs to a parameter, so boundary=a+b gives no
    // suffix, while ld+json;profile=x+y has the suffix json. A repeated key takes its last value:
    // k=1; k=2 is written as k=2. Only the first = splits a parameter, so j== has the key j and
    // the value "=". Case is kept, as image/PNG shows.
    const Case cases[] = {
        {"image/png", "image", "png", nullptr, {}, "image/png"},
        {"image/PNG", "image", "PNG", nullptr, {}, "image/PNG"},
        {"image / svg + xml ; a = 1 ; b=2", "image", "svg", "xml", {{"a", "1"}, {"b", "2"}}, "image/svg+xml; a=1; b=2"},
        {"text/plain; charset=utf-8", "text", "plain", nullptr, {{"charset", "utf-8"}}, "text/plain; charset=utf-8"},
        {"multipart/mixed; boundary=a+b", "multipart", "mixed", nullptr, {{"boundary", "a+b"}},
         "multipart/mixed; boundary=a+b"},
        {"application/ld+json;profile=x+y", "application", "ld", "json", {{"profile", "x+y"}},
         "application/ld+json; profile=x+y"},
        {"a/b; k=1; k=2; j==", "a", "b", nullptr, {{"k", "2"}, {"j", "="}}, "a/b; k=2; j=="},
        {"*/*", "*", "*", nullptr, {}, "*/*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const Mimetype type = Mimetype::Parse(QString::fromUtf8(c.input));
        EXPECT_EQ(type.TopType(), QString::fromUtf8(c.top));
        EXPECT_EQ(type.SubType(), QString::fromUtf8(c.sub));
        // QString treats a null and an empty string as equal, so an absent suffix has to be
        // checked with isNull.
        EXPECT_EQ(type.Suffix().isNull(), c.suffix == nullptr);
        if (c.suffix) {
            EXPECT_EQ(type.Suffix(), QString::fromUtf8(c.suffix));
        }
        EXPECT_EQ(ParametersOf(type), c.parameters);
        EXPECT_EQ(type.ToString(), QString::fromUtf8(c.text));

        std::optional<Mimetype> parsed;
        EXPECT_TRUE(Mimetype::TryParse(QString::fromUtf8(c.input), parsed));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->ToString(), QString::fromUtf8(c.text));
    }
}

TEST(MimetypeTest, RejectsMalformedInput)
{
    struct Case
    {
        const char* input;
        const char* message;
    };
    // Blank parts count as empty, so " /png" fails like "image/". The final semicolon in
    // "charset=utf-8;" leaves an empty last piece, which is reported as a parameter without =. The
    // message quotes the piece untrimmed, hence the blank in " charset".
    const Case cases[] = {
        {"imagepng", "The given mediatype string contains no type separator"},
        {"image/", "The given type name is empty or contains only whitespaces"},
        {" /png", "The given type name is empty or contains only whitespaces"},
        {"image/svg+", "The given type name is empty or contains only whitespaces"},
        {"image/svg+xml+zip", "The given type name is invalid. It may not include the suffix separator '+'"},
        {"image/png/x", "The given type name is invalid. It may not include the type separator '/'"},
        {"text/plain; charset=utf-8;", "The given parameter input \"\" is invalid because it contains no = char"},
        {"text/plain; charset", "The given parameter input \" charset\" is invalid because it contains no = char"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        try {
            (void)Mimetype::Parse(QString::fromUtf8(c.input));
            // Reached only if nothing was thrown. Unlike FAIL it does not return, so the remaining
            // rows still run.
            ADD_FAILURE() << "expected ArgumentException";
        } catch (const ArgumentException& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        }
        // Starts with a value, so the check below shows that a failed TryParse clears what was
        // there before.
        std::optional<Mimetype> parsed = Mimetype::Png;
        EXPECT_FALSE(Mimetype::TryParse(QString::fromUtf8(c.input), parsed));
        EXPECT_FALSE(parsed.has_value());
    }

    // A null string is reported as a missing argument, with its own exception type and parameter
    // name, and not as malformed text.
    try {
        (void)Mimetype::Parse(QString());
        FAIL() << "expected ArgumentNullException";
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral("input"));
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("The given input string is null")));
    }
    std::optional<Mimetype> none;
    EXPECT_FALSE(Mimetype::TryParse(QString(), none));
}

TEST(MimetypeTest, ConstructorValidatesNamesAndParameters)
{
    try {
        Mimetype(QString(), QStringLiteral("png"));
        FAIL() << "expected ArgumentNullException";
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral(""));
        EXPECT_EQ(e.Message(), QStringLiteral("The given type name is null"));
    }
    EXPECT_THROW(Mimetype(QStringLiteral("a;b"), QStringLiteral("c")), ArgumentException);
    // The third argument is the suffix; it is checked like the two names, which are valid here.
    EXPECT_THROW(Mimetype(QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("x/y")), ArgumentException);
    try {
        Mimetype::ValidateTypeName(QStringLiteral("x;y"));
        FAIL() << "expected ArgumentException";
    } catch (const ArgumentException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The given type name is invalid. It may not include the parameters "
                                              "separator ';'"));
    }

    Mimetype::ParameterMap withNull;
    // A null value is refused, while the empty value further down is kept and written as
    // "charset=".
    withNull.Add(QStringLiteral("charset"), QString());
    try {
        // The null third argument stands for no suffix and is allowed, so the exception can only
        // come from the parameter map.
        Mimetype(QStringLiteral("text"), QStringLiteral("plain"), QString(), withNull);
        FAIL() << "expected ArgumentNullException";
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral("parameters"));
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("A parameter value is null")));
    }
    Mimetype::ParameterMap empty;
    empty.Add(QStringLiteral("charset"), QStringLiteral(""));
    EXPECT_EQ(Mimetype(QStringLiteral("text"), QStringLiteral("plain"), QString(), empty).ToString(),
              QStringLiteral("text/plain; charset="));
    EXPECT_TRUE(Mimetype(QStringLiteral("text"), QStringLiteral("plain")).Parameters().IsEmpty());
}

TEST(MimetypeTest, Matching)
{
    struct Case
    {
        const char* self;
        const char* other;
        bool matches;
    };
    const Case cases[] = {
        {"image/png", "image/png", true},
        {"image/png", "image/PNG", false},
        {"image/*", "image/png", true},
        {"image/png", "image/*", true},
        {"*/*", "video/mp4; codec=h264", true},
        {"image/*", "image/svg+xml; a=1", true},  // this sub type is "*": suffix and parameters ignored
        {"image/png", "*/*", true},
        {"image/png", "image/*; a=1", false}, // parameters differ
        {"image/svg+xml", "image/*", false},  // suffixes differ
        {"image/svg+xml", "image/svg+xml", true},
        {"image/svg+xml", "image/svg+zip", false},
        {"text/plain; a=1; b=2", "text/plain; b=2; a=1", true},
        {"text/plain; a=1", "text/plain; a=2", false},
        {"text/plain; a=1", "text/plain; A=1", false},
        {"text/plain; a=1", "text/plain; a=1; b=2", false},
        {"image/png", "video/png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.self) + " vs " + c.other);
        EXPECT_EQ(Mimetype::Parse(QString::fromUtf8(c.self)).Matches(Mimetype::Parse(QString::fromUtf8(c.other))),
                  c.matches);
    }

    const Mimetype::ParameterMap a;
    // The maps are passed by pointer, so null is a valid input: two nulls are equal, but null and
    // an empty map are not, though neither holds a parameter.
    EXPECT_TRUE(Mimetype::DictionariesEqual(nullptr, nullptr));
    EXPECT_FALSE(Mimetype::DictionariesEqual(&a, nullptr));
    EXPECT_FALSE(Mimetype::DictionariesEqual(nullptr, &a));
    EXPECT_TRUE(Mimetype::DictionariesEqual(&a, &a));
}

TEST(MimetypeTest, PredefinedTypes)
{
    // The rows hold addresses, so the loop looks at the predefined objects themselves and not at
    // copies.
    const std::pair<const Mimetype*, const char*> cases[] = {
        {&Mimetype::Jpeg, "image/jpeg"}, {&Mimetype::Png, "image/png"},       {&Mimetype::Gif, "image/gif"},
        {&Mimetype::Pdf, "application/pdf"}, {&Mimetype::Xml, "application/xml"}, {&Mimetype::Ppt, "application/ppt"},
        {&Mimetype::ZipArchive, "application/zip"}, {&Mimetype::Mp4, "video/mp4"},
    };
    for (const auto& [type, text] : cases) {
        EXPECT_EQ(type->ToString(), QString::fromUtf8(text));
        EXPECT_TRUE(type->Suffix().isNull());
        EXPECT_TRUE(type->Parameters().IsEmpty());
    }
    EXPECT_EQ(Mimetype::Jpeg.TopType(), CommonToptype::Image);
    EXPECT_EQ(Mimetype::Pdf.TopType(), CommonToptype::Application);
    EXPECT_EQ(Mimetype::Mp4.TopType(), CommonToptype::Video);
    // A * may stand in front of a concrete sub type, and only the top part decides this answer.
    EXPECT_TRUE(Mimetype::Parse(QStringLiteral("*/png")).IsAnyTopType());
    EXPECT_FALSE(Mimetype::Png.IsAnySubType());
}

} // namespace
