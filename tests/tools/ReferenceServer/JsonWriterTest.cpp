/*
 * Checks the JSON writer in two ways: an object written in one call is parsed back by Qt and
 * compared with its source, and a sequence of single calls is compared character for character
 * with the expected text.
 */
#include "tools/ReferenceServer/JsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace ReferenceServer::Testing {
namespace {

TEST(JsonWriterTest, WritesWhatQtReadsBackUnchanged)
{
    // The value of big is 2^53 + 1, the first integer a double cannot hold; a detour through
    // double would write 9007199254740992 instead.
    const QByteArray source = R"({"Id":"a","big":9007199254740993,"neg":-42,"ratio":0.1,"tiny":1e-300,"flag":false,
        "none":null,"text":"quote \" backslash \\ tab \t newline \n bell \u0007 umlaut ü emoji 😀",
        "list":[1,[],{},{"k":[null,true]}],"empty":""})";
    const QJsonObject object = QJsonDocument::fromJson(source).object();
    ASSERT_FALSE(object.isEmpty());

    std::string out;
    JsonWriter writer(out);
    writer.Object(object);
    QJsonParseError error{};
    const QJsonDocument back = QJsonDocument::fromJson(QByteArray::fromStdString(out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << out;
    EXPECT_EQ(back.object(), object);
    // Integers stay integers, beyond the exact range of a double too.
    EXPECT_NE(out.find("\"big\":9007199254740993"), std::string::npos) << out;
    EXPECT_NE(out.find("\"neg\":-42"), std::string::npos);
    EXPECT_NE(out.find("\\u0007"), std::string::npos);
}

TEST(JsonWriterTest, PlacesCommasBetweenMembersAndRawValues)
{
    std::string out;
    JsonWriter writer(out);
    writer.BeginObject();
    writer.Key("data");
    writer.BeginArray();
    // Neither raw text carries a comma, so the one between the two elements has to come from the
    // writer.
    writer.Raw(R"({"a":1})");
    writer.Raw(R"({"b":2})");
    writer.EndArray();
    writer.Key("next");
    writer.Null();
    writer.Key("total");
    writer.Integer(2);
    writer.EndObject();
    EXPECT_EQ(out, R"({"data":[{"a":1},{"b":2}],"next":null,"total":2})");
}

} // namespace
} // namespace ReferenceServer::Testing
