/*
 * Checks the header collection and the method type that together make up the head of a request.
 * Names are compared without regard to case and keep the spelling and place of their first use,
 * while later values join the existing entry. Names, values and methods are validated on entry, so
 * malformed text is refused before it can be stored.
 */
#include "Lumivast.Common/Net/Http/HttpHeaders.h"
#include "Lumivast.Common/Net/Http/HttpMethod.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

namespace Lumivast::Common::Net::Http {
namespace {

TEST(HttpHeadersTest, NamesIgnoreCaseAndKeepTheirPlace)
{
    HttpHeaders headers;
    headers.Add(QStringLiteral("Accept"), QStringLiteral("application/json"));
    headers.Add(QStringLiteral("LV-Version"), QStringLiteral("2.1"));
    // Adds a second value to the first entry, so the size stays 2 and Accept keeps its spelling.
    headers.Add(QStringLiteral("accept"), QStringLiteral("text/plain"));

    ASSERT_EQ(headers.Size(), 2U);
    EXPECT_EQ(headers.Entries()[0].Name, QStringLiteral("Accept"));
    EXPECT_EQ(headers.GetValues(QStringLiteral("ACCEPT")),
              (QStringList{QStringLiteral("application/json"), QStringLiteral("text/plain")}));
    EXPECT_EQ(headers.Value(QStringLiteral("Accept")), QStringLiteral("application/json, text/plain"));
    EXPECT_FALSE(headers.Value(QStringLiteral("Missing")).has_value());

    EXPECT_TRUE(headers.Remove(QStringLiteral("lv-version")));
    EXPECT_FALSE(headers.Remove(QStringLiteral("lv-version")));
    EXPECT_FALSE(headers.Contains(QStringLiteral("LV-Version")));
}

// Text from outside must not be able to start a header or a message of its own.
TEST(HttpHeadersTest, RejectsNamesAndValuesThatCouldSplitTheMessage)
{
    HttpHeaders headers;
    for (const QString& name : {QStringLiteral(""), QStringLiteral("Bad Name"), QStringLiteral("X:Y"),
                                QStringLiteral("X\r\nY"), QStringLiteral("Ä")})
        EXPECT_THROW(headers.Add(name, QStringLiteral("v")), System::FormatException) << name.toStdString();
    // A lone carriage return or line feed is refused just like the pair, and so is a null
    // character.
    for (const QString& value : {QStringLiteral("a\r\nInjected: 1"), QStringLiteral("a\nb"),
                                 QStringLiteral("a\rb"), QString(QStringLiteral("a")) + QChar(0)})
        EXPECT_THROW(headers.Add(QStringLiteral("X-Ok"), value), System::ArgumentException);
    // A refused Add must leave no trace, not even an entry without a value.
    EXPECT_TRUE(headers.IsEmpty());

    EXPECT_THROW(HttpMethod(QStringLiteral("GET /x HTTP/1.1\r\n")), System::FormatException);
    EXPECT_EQ(HttpMethod(QStringLiteral("PATCH")), HttpMethod::Patch());
}

} // namespace
} // namespace Lumivast::Common::Net::Http
