/*
 * Checks how URL parts are joined, how absent parts are reported and when a path counts as rooted.
 * CombineNoChecks is tested on pairs, and the Combine overloads on two to four parts or a list. A
 * null QString is an error for Combine, whereas an empty one is a legal part that adds nothing.
 */
#include "Lumivast.Common/Util/UrlPath.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

namespace Lumivast::Common::Util {
namespace {

TEST(UrlPathTest, CombineNoChecksPutsExactlyOneSlashBetweenNonEmptyParts)
{
    struct Case
    {
        QString Left;
        QString Right;
        QString Expected;
    };
    // Slashes on both sides of the seam collapse into one, so api// and //x give api/x. If one
    // side is empty the other comes back unchanged, including its outer slashes. Backslashes are
    // ordinary characters: they are neither trimmed nor taken as separators.
    const Case cases[] = {
        {QStringLiteral("api/"), QStringLiteral("/sync"), QStringLiteral("api/sync")},
        {QStringLiteral("api//"), QStringLiteral("//x"), QStringLiteral("api/x")},
        {QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("/")},
        {QStringLiteral("api/"), QStringLiteral(""), QStringLiteral("api/")},
        {QStringLiteral(""), QStringLiteral("/x/"), QStringLiteral("/x/")},
        {QStringLiteral("api"), QStringLiteral("rows"), QStringLiteral("api/rows")},
        {QStringLiteral("https://h/"), QStringLiteral("/api/blobs/raw/"), QStringLiteral("https://h/api/blobs/raw/")},
        {QStringLiteral("a\\"), QStringLiteral("\\b"), QStringLiteral("a\\/\\b")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlPath::CombineNoChecks(c.Left, c.Right), c.Expected)
            << c.Left.toStdString() << " + " << c.Right.toStdString();
}

TEST(UrlPathTest, CombineJoinsFromTheLeft)
{
    EXPECT_EQ(UrlPath::Combine(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a/b"));
    EXPECT_EQ(UrlPath::Combine(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")), QStringLiteral("a/b/c"));
    EXPECT_EQ(UrlPath::Combine(QStringLiteral("https://h/"), QStringLiteral("/api/blobs/raw/"),
                               QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")),
              QStringLiteral("https://h/api/blobs/raw/0f8fad5b-d9cb-469f-a165-70867728950e"));
    // Step by step, a/ with an empty part stays a/, then /c makes a/c and d makes a/c/d. The empty
    // part leaves no double slash behind.
    EXPECT_EQ(UrlPath::Combine(QStringLiteral("a/"), QStringLiteral(""), QStringLiteral("/c"), QStringLiteral("d")),
              QStringLiteral("a/c/d"));
    EXPECT_EQ(UrlPath::Combine(QStringList{QStringLiteral("only/")}), QStringLiteral("only/"));
    EXPECT_EQ(UrlPath::Combine(QStringList{QStringLiteral("x"), QStringLiteral("/y/"), QStringLiteral("z")}),
              QStringLiteral("x/y/z"));
}

TEST(UrlPathTest, AbsentPartsAreNamed)
{
    const QString a = QStringLiteral("a");
    // A default-constructed QString is null, unlike QStringLiteral(""), which is empty but
    // present.
    const QString none;
    struct Case
    {
        const char* Expected;
        std::function<void()> Call;
    };
    // Separate arguments are numbered from one, list elements from zero, so the third list element
    // is paths[2]. With two absent arguments the first is the one named.
    const Case cases[] = {
        {"path1", [&] { (void)UrlPath::Combine(none, a); }},
        {"path2", [&] { (void)UrlPath::Combine(a, none); }},
        {"path1", [&] { (void)UrlPath::Combine(none, none, a); }},
        {"path3", [&] { (void)UrlPath::Combine(a, a, none); }},
        {"path4", [&] { (void)UrlPath::Combine(a, a, a, none); }},
        {"paths[2]", [&] { (void)UrlPath::Combine(QStringList{a, a, none}); }},
    };
    for (const Case& c : cases) {
        try {
            c.Call();
            // Records the missing exception without leaving the loop, so the remaining cases still
            // run.
            ADD_FAILURE() << c.Expected << " was not reported";
        } catch (const System::ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), QString::fromLatin1(c.Expected));
        }
    }
    // An empty list has no part to name, hence a different exception type.
    EXPECT_THROW((void)UrlPath::Combine(QStringList{}), System::InvalidOperationException);
}

TEST(UrlPathTest, IsPathRooted)
{
    EXPECT_FALSE(UrlPath::IsPathRooted(QString()));
    EXPECT_FALSE(UrlPath::IsPathRooted(QStringLiteral("")));
    EXPECT_FALSE(UrlPath::IsPathRooted(QStringLiteral("api/")));
    // A leading backslash does not make a path rooted.
    EXPECT_FALSE(UrlPath::IsPathRooted(QStringLiteral("\\api")));
    EXPECT_TRUE(UrlPath::IsPathRooted(QStringLiteral("/api")));
}

} // namespace
} // namespace Lumivast::Common::Util
