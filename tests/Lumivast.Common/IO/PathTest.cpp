/*
 * Pins down how Path cuts, joins, checks and normalises path text. Tables of named cases run
 * through a loop that puts the case name into the failure trace, calls the function and compares
 * the outcome, with Show keeping null apart from empty text. Failing input goes through Failure,
 * which turns a thrown exception into a value; ExpectArgumentError then compares its whole message
 * and ExpectNullArgument its parameter name. The tests share constants but no changing state, so
 * they can run in any order.
 */
#include "Lumivast.Common/IO/Path.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

using Lumivast::Common::IO::Path;
using Lumivast::Common::System::ArgumentException;
using Lumivast::Common::System::ArgumentNullException;
using Lumivast::Common::System::PathTooLongException;

namespace {

// Null and empty texts compare equal as QStrings; the tables below keep them apart.
const QString Null;

// Gives a null text as <null> without quotation marks and other text inside them, so an empty text
// shows as "" and the two no longer compare equal. Both sides of a comparison have to go through
// it.
std::string Show(const QString& text)
{
    return text.isNull() ? std::string("<null>") : '"' + text.toStdString() + '"';
}

// The failure `action` throws, if it is an E.
template <typename E>
std::optional<E> Failure(const std::function<void()>& action)
{
    // An E, or a type derived from it, is copied out as a plain E. An exception of another type is
    // not caught here: it leaves the helper and fails the running test.
    try {
        action();
    } catch (const E& e) {
        return e;
    }
    return std::nullopt;
}

// Compares the full message, including a suffix such as "(Parameter 'path2')" where there is one.
// The ASSERT leaves just this helper when nothing was thrown, so the calling test goes on with its
// next check; it also keeps the empty optional from being read.
void ExpectArgumentError(const std::function<void()>& action, const QString& message)
{
    const auto failure = Failure<ArgumentException>(action);
    ASSERT_TRUE(failure.has_value()) << "no ArgumentException";
    // Compared as std::string, which gtest prints as readable text when the two differ.
    EXPECT_EQ(failure->Message().toStdString(), message.toStdString());
}

// Checks the parameter name and not the message, so the wording of a null error can change without
// breaking these tests.
void ExpectNullArgument(const std::function<void()>& action, const QString& paramName)
{
    const auto failure = Failure<ArgumentNullException>(action);
    ASSERT_TRUE(failure.has_value()) << "no ArgumentNullException";
    EXPECT_EQ(failure->ParamName().toStdString(), paramName.toStdString());
}

// These messages carry no parameter suffix, unlike the InternalCombine errors below, and have to
// match to the letter.
const QString InvalidPathChars = QStringLiteral("Argument_InvalidPathChars");
const QString PathIllegal = QStringLiteral("Arg_PathIllegal");

// One text in, one text out; name is what the trace shows when the case fails.
struct TextCase
{
    const char* name;
    QString input;
    QString expected;
};

TEST(PathTest, GetFileNameSplitsAtBothSeparators)
{
    // The last separator of either kind decides: in "a/b\c.txt" it is the backslash, in
    // "a\b/c.txt" the slash, and both give "c.txt". A path ending in a separator has an empty file
    // name, while a null path gives null, not empty.
    const TextCase cases[] = {
        {"backslashes", QStringLiteral("C:\\build\\Net\\Http\\Client.txt"), QStringLiteral("Client.txt")},
        {"slashes", QStringLiteral("/src/Logger.cpp"), QStringLiteral("Logger.cpp")},
        {"mixed, backslash last", QStringLiteral("a/b\\c.txt"), QStringLiteral("c.txt")},
        {"mixed, slash last", QStringLiteral("a\\b/c.txt"), QStringLiteral("c.txt")},
        {"no separator", QStringLiteral("name"), QStringLiteral("name")},
        {"ends in a separator", QStringLiteral("a/b/"), QStringLiteral("")},
        {"empty", QStringLiteral(""), QStringLiteral("")},
        {"null", Null, Null},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(Path::GetFileName(c.input)), Show(c.expected));
    }
}

TEST(PathTest, FileNameWithoutExtensionCutsAtTheLastDot)
{
    // The folder part goes first, so the dot in "dir.x" does not count. Of "a.tar.gz" just the
    // last extension is cut, which leaves "a.tar"; "." has nothing before its dot and gives an
    // empty, non-null text.
    const TextCase cases[] = {
        {"two extensions", QStringLiteral("dir.x/a.tar.gz"), QStringLiteral("a.tar")},
        {"no extension", QStringLiteral("dir.x/a"), QStringLiteral("a")},
        {"trailing dot", QStringLiteral("a\\b."), QStringLiteral("b")},
        {"dot only", QStringLiteral("a/."), QStringLiteral("")},
        {"null", Null, Null},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(Path::GetFileNameWithoutExtension(c.input)), Show(c.expected));
    }
}

TEST(PathTest, ExtensionIsThePartFromTheLastDotOfTheFileName)
{
    struct Case
    {
        const char* name;
        QString path;
        QString extension;
    };
    // The extension includes its dot. A dot that ends the name gives an empty extension, as no dot
    // at all does, and a name that starts with its sole dot, such as ".hidden", is all extension.
    const Case cases[] = {
        {"simple", QStringLiteral("a.txt"), QStringLiteral(".txt")},
        {"last of two", QStringLiteral("dir/a.tar.gz"), QStringLiteral(".gz")},
        {"dot in a folder only", QStringLiteral("a.b/c"), QStringLiteral("")},
        {"dot in a folder, backslash", QStringLiteral("a.b\\c"), QStringLiteral("")},
        {"dot is last", QStringLiteral("a."), QStringLiteral("")},
        {"no dot", QStringLiteral("abc"), QStringLiteral("")},
        {"empty", QStringLiteral(""), QStringLiteral("")},
        {"leading dot", QStringLiteral("dir/.hidden"), QStringLiteral(".hidden")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(Path::GetExtension(c.path)), Show(c.extension));
        // The expected value is derived from the extension column: "a." contains a dot but has an
        // empty extension, so HasExtension must say false.
        EXPECT_EQ(Path::HasExtension(c.path), !c.extension.isEmpty());
    }
    EXPECT_TRUE(Path::GetExtension(Null).isNull());
    EXPECT_FALSE(Path::HasExtension(Null));
}

TEST(PathTest, ChangeExtension)
{
    struct Case
    {
        const char* name;
        QString path;
        QString extension;
        QString expected;
    };
    // Null and empty extensions differ here: null removes the dot together with the old extension,
    // "a.txt" to "a", while empty keeps it, "a.txt" to "a.". A missing dot is put in, so "md" and
    // ".md" give the same result, and an empty or null path comes back as it was.
    const Case cases[] = {
        {"to none", QStringLiteral("a.txt"), Null, QStringLiteral("a")},
        {"to empty leaves a lone dot", QStringLiteral("a.txt"), QStringLiteral(""), QStringLiteral("a.")},
        {"without dot", QStringLiteral("a.txt"), QStringLiteral("md"), QStringLiteral("a.md")},
        {"with dot", QStringLiteral("a.txt"), QStringLiteral(".md"), QStringLiteral("a.md")},
        {"no extension before", QStringLiteral("dir/a"), QStringLiteral("md"), QStringLiteral("dir/a.md")},
        {"dot in a folder stays", QStringLiteral("a.b/c"), QStringLiteral("x"), QStringLiteral("a.b/c.x")},
        {"empty path stays empty", QStringLiteral(""), QStringLiteral("md"), QStringLiteral("")},
        {"null path", Null, QStringLiteral("md"), Null},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(Path::ChangeExtension(c.path, c.extension)), Show(c.expected));
    }
}

TEST(PathTest, OnlyALeadingSeparatorRoots)
{
    // Rooted and relative are separate columns because they are not opposites: a path with a
    // leading backslash is both.
    struct Case
    {
        const char* name;
        QString path;
        bool rooted;
        bool relative;
    };
    const Case cases[] = {
        {"drive letter is no root", QStringLiteral("C:\\data"), false, true},
        {"slash", QStringLiteral("/data"), true, false},
        // Only "/" makes a path absolute for IsRelative; the backslash still roots it.
        {"backslash", QStringLiteral("\\data"), true, true},
        {"plain", QStringLiteral("data/x"), false, true},
        {"empty", QStringLiteral(""), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Path::IsPathRooted(c.path), c.rooted);
        EXPECT_EQ(Path::IsRelative(c.path), c.relative);
        // The root is the single leading separator, so its length is 1 or 0. "C:\data" has length
        // 0, since the drive letter does not count.
        EXPECT_EQ(Path::GetRootLength(c.path), c.rooted ? 1 : 0);
    }
    EXPECT_FALSE(Path::IsPathRooted(Null));
}

TEST(PathTest, CombineJoinsWithOneSeparatorAndALaterRootedPartWins)
{
    struct Case
    {
        const char* name;
        QString path1;
        QString path2;
        QString expected;
    };
    // A "/" is put in just where the first part ends in neither separator: "a\" and "b" give
    // "a\b", but "C:\data" and "x.db" give "C:\data/x.db". Separators already in the parts stay as
    // they are, for Combine does not normalise. An empty part adds nothing, not even a separator.
    const Case cases[] = {
        {"plain", QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a/b")},
        {"first ends in backslash", QStringLiteral("a\\"), QStringLiteral("b"), QStringLiteral("a\\b")},
        {"first ends in slash", QStringLiteral("a/"), QStringLiteral("b"), QStringLiteral("a/b")},
        {"rooted second", QStringLiteral("a"), QStringLiteral("/b"), QStringLiteral("/b")},
        {"second rooted by backslash", QStringLiteral("a"), QStringLiteral("\\b"), QStringLiteral("\\b")},
        {"drive letter", QStringLiteral("C:\\data"), QStringLiteral("x.db"), QStringLiteral("C:\\data/x.db")},
        {"empty first", QStringLiteral(""), QStringLiteral("b"), QStringLiteral("b")},
        {"empty second", QStringLiteral("a"), QStringLiteral(""), QStringLiteral("a")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(Path::Combine(c.path1, c.path2)), Show(c.expected));
        // The list overload has to agree with the two-part one on the same parts, empty and rooted
        // ones included.
        EXPECT_EQ(Show(Path::Combine(QStringList{c.path1, c.path2})), Show(c.expected));
    }

    EXPECT_EQ(Show(Path::Combine(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"))),
              Show(QStringLiteral("a/b/c")));
    // "/b" is rooted and drops "a"; "c" is then joined to it, giving "/b/c".
    EXPECT_EQ(Show(Path::Combine(QStringLiteral("a"), QStringLiteral("/b"), QStringLiteral("c"))),
              Show(QStringLiteral("/b/c")));
    // Two rooted parts in a row: "/b" replaces "a", then "\c" replaces "/b", and "d" is joined
    // with "/".
    EXPECT_EQ(Show(Path::Combine(QStringLiteral("a"), QStringLiteral("/b"), QStringLiteral("\\c"),
                                 QStringLiteral("d"))),
              Show(QStringLiteral("\\c/d")));
    // Step by step: "a", unchanged by the empty part, replaced by "/b", joined to "/b/c\", again
    // unchanged by an empty part, and "d" follows without a new separator because the text already
    // ends in one.
    EXPECT_EQ(Show(Path::Combine(QStringList{QStringLiteral("a"), QStringLiteral(""),
                                             QStringLiteral("/b"), QStringLiteral("c\\"),
                                             QStringLiteral(""), QStringLiteral("d")})),
              Show(QStringLiteral("/b/c\\d")));
    // No parts at all give an empty text, not null and not an error.
    EXPECT_EQ(Show(Path::Combine(QStringList{})), Show(QStringLiteral("")));
}

TEST(PathTest, CombineRejectsNullAndInvalidParts)
{
    const QString a = QStringLiteral("a");
    // The overloads with separate parts name the null one by its position, counted from 1. The
    // list overload names the whole argument, "paths", whichever item is null.
    ExpectNullArgument([&] { (void)Path::Combine(Null, a); }, QStringLiteral("path1"));
    ExpectNullArgument([&] { (void)Path::Combine(a, Null); }, QStringLiteral("path2"));
    ExpectNullArgument([&] { (void)Path::Combine(a, a, Null); }, QStringLiteral("path3"));
    ExpectNullArgument([&] { (void)Path::Combine(a, a, a, Null); }, QStringLiteral("path4"));
    ExpectNullArgument([&] { (void)Path::Combine(QStringList{a, Null}); }, QStringLiteral("paths"));

    // An invalid part fails even when a later rooted part would have replaced it.
    ExpectArgumentError([&] { (void)Path::Combine(QStringLiteral("a|b"), QStringLiteral("/c")); },
                        InvalidPathChars);
    // The third part is checked like the first two.
    ExpectArgumentError([&] { (void)Path::Combine(a, a, QStringLiteral("x<y")); }, InvalidPathChars);
    ExpectArgumentError(
        [&] { (void)Path::Combine(QStringList{QStringLiteral("a\"b"), QStringLiteral("/c")}); },
        InvalidPathChars);
}

TEST(PathTest, InternalCombineWantsARelativeNonEmptySecondPart)
{
    // Stricter than Combine: an empty or rooted second part, which Combine accepts, is an error
    // here. The messages differ, so a caller can tell the two cases apart.
    EXPECT_EQ(Show(Path::InternalCombine(QStringLiteral("a"), QStringLiteral("b"))),
              Show(QStringLiteral("a/b")));
    ExpectArgumentError([] { (void)Path::InternalCombine(QStringLiteral("a"), QStringLiteral("")); },
                        QStringLiteral("Argument_PathEmpty (Parameter 'path2')"));
    ExpectArgumentError([] { (void)Path::InternalCombine(QStringLiteral("a"), QStringLiteral("\\b")); },
                        QStringLiteral("Arg_Path2IsRooted (Parameter 'path2')"));
    ExpectNullArgument([] { (void)Path::InternalCombine(Null, QStringLiteral("b")); },
                       QStringLiteral("path1"));
}

TEST(PathTest, IllegalCharacters)
{
    struct Case
    {
        const char* name;
        QString path;
        bool illegal;
        bool illegalWithAdditional;
    };
    // Two backslashes are illegal just at the start; inside a path they pass. The second flag adds
    // "?" and "*" to the forbidden characters and takes none away, so a case that is illegal
    // without it stays illegal with it. A colon passes both ways.
    const Case cases[] = {
        {"two leading backslashes", QStringLiteral("\\\\server\\share"), true, true},
        {"two backslashes inside", QStringLiteral("a\\\\b"), false, false},
        {"quotation mark", QStringLiteral("a\"b"), true, true},
        {"vertical bar", QStringLiteral("a|b"), true, true},
        {"tab", QStringLiteral("a\tb"), true, true},
        {"question mark", QStringLiteral("a?b"), false, true},
        {"asterisk", QStringLiteral("*.txt"), false, true},
        {"colon and drive letter", QStringLiteral("C:\\data:x"), false, false},
        {"empty", QStringLiteral(""), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Path::HasIllegalCharacters(c.path, false), c.illegal);
        EXPECT_EQ(Path::HasIllegalCharacters(c.path, true), c.illegalWithAdditional);
    }

    // The published table and the check agree character by character.
    for (const QChar c : Path::GetInvalidPathChars()) {
        // Traced as a number, since a character such as a tab would not be readable in the output.
        SCOPED_TRACE(int(c.unicode()));
        // The character stands between two letters, so it is judged by itself and not by the rule
        // for two leading backslashes. As the flag is false, "?" and "*" cannot be in this table.
        EXPECT_TRUE(Path::HasIllegalCharacters(QStringLiteral("a") + c + QStringLiteral("b"), false));
    }
    // Kept in one variable, because begin() and end() in the search below have to come from the
    // same container.
    const auto fileNameChars = Path::GetInvalidFileNameChars();
    for (const QChar c : {QChar(u':'), QChar(u'*'), QChar(u'?'), QChar(u'\\'), QChar(u'/')})
        EXPECT_NE(std::find(fileNameChars.begin(), fileNameChars.end(), c), fileNameChars.end());
    EXPECT_EQ(Path::GetInvalidPathChars().size(), 36U);
    // The 5 more than in the path table match the five characters looked up above: a file name may
    // hold no separator, colon or wildcard.
    EXPECT_EQ(fileNameChars.size(), 41U);
}

TEST(PathTest, ValidatingOperationsRejectInvalidPaths)
{
    // Two inputs for two separate rules: this one fails by its leading backslash pair, the next by
    // a forbidden character inside the name.
    const QString unc = QStringLiteral("\\\\server\\share\\x.txt");
    const QString bar = QStringLiteral("a|b.txt");
    // Each entry wraps a function in the same signature and drops its result, so one loop can
    // drive them all. ChangeExtension gets a valid extension, which leaves the path as the sole
    // cause of failure.
    const std::pair<const char*, std::function<void(const QString&)>> operations[] = {
        {"GetFileName", [](const QString& p) { (void)Path::GetFileName(p); }},
        {"GetExtension", [](const QString& p) { (void)Path::GetExtension(p); }},
        {"HasExtension", [](const QString& p) { (void)Path::HasExtension(p); }},
        {"ChangeExtension", [](const QString& p) { (void)Path::ChangeExtension(p, QStringLiteral("x")); }},
        {"IsPathRooted", [](const QString& p) { (void)Path::IsPathRooted(p); }},
        {"GetRootLength", [](const QString& p) { (void)Path::GetRootLength(p); }},
        {"GetDirectoryName", [](const QString& p) { (void)Path::GetDirectoryName(p); }},
        {"GetFullPath", [](const QString& p) { (void)Path::GetFullPath(p); }},
        {"CheckInvalidPathChars", [](const QString& p) { Path::CheckInvalidPathChars(p); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        ExpectArgumentError([&] { operation(unc); }, InvalidPathChars);
        ExpectArgumentError([&] { operation(bar); }, InvalidPathChars);
    }
    // These three reject null. GetFileName, GetExtension and ChangeExtension return null for it,
    // and HasExtension and IsPathRooted return false, as the tests above show, which is why null
    // is not part of the loop.
    ExpectNullArgument([] { Path::CheckInvalidPathChars(Null); }, QStringLiteral("path"));
    ExpectNullArgument([] { (void)Path::GetFullPath(Null); }, QStringLiteral("path"));
    ExpectNullArgument([] { (void)Path::GetRootLength(Null); }, QStringLiteral("path"));
    ExpectArgumentError([] { Path::CheckInvalidPathChars(QStringLiteral("a*"), true); },
                        InvalidPathChars);
}

TEST(PathTest, NormalizePath)
{
    // Normalising works on the text alone: "." and ".." segments are not resolved, so "a/../b"
    // stays. Dots and spaces at the end of a segment are cut, "name.  /x" to "name/x", but those
    // at its start or inside stay. A segment of spaces vanishes with its separator. Two leading
    // separators survive just after leading spaces, " //x" to "//x", whereas "\\x" gives "/x".
    const TextCase cases[] = {
        {"separator runs collapse, dot segments stay", QStringLiteral("a//b/./c"), QStringLiteral("a/b/./c")},
        {"backslashes become slashes", QStringLiteral("C:\\data\\\\x.db"), QStringLiteral("C:/data/x.db")},
        {"dots and spaces ending a name go", QStringLiteral("name.  /x"), QStringLiteral("name/x")},
        {"dots and spaces ending the path go", QStringLiteral("a/b. ."), QStringLiteral("a/b")},
        {"dots and spaces inside a name stay", QStringLiteral(" a b..c /d"), QStringLiteral(" a b..c/d")},
        {"parent segment stays", QStringLiteral("a/../b"), QStringLiteral("a/../b")},
        {"parent segment with trailing spaces", QStringLiteral("a/..  /b"), QStringLiteral("a/../b")},
        {"three dots are a parent segment", QStringLiteral("a/.../b"), QStringLiteral("a/../b")},
        {"trailing dot segments", QStringLiteral("a/.."), QStringLiteral("a/..")},
        {"spaces-only segment goes", QStringLiteral("a/   /b"), QStringLiteral("a/b")},
        {"leading spaces before a double separator", QStringLiteral(" //x"), QStringLiteral("//x")},
        {"root only", QStringLiteral("\\"), QStringLiteral("/")},
        {"leading current-folder segment", QStringLiteral("./x"), QStringLiteral("./x")},
        {"two leading backslashes without the full check", QStringLiteral("\\\\x"), QStringLiteral("/x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(Path::NormalizePath(c.input, false)), Show(c.expected));
    }

    // Fails even with the full check off: segments that mix dots and spaces in these ways name no
    // folder, and an empty or blank path leaves nothing. The path itself serves as trace, since
    // these cases have no name.
    for (const char* path : {". ./x", " ./x", ".. ./x", ". .", "", "   "}) {
        SCOPED_TRACE(path);
        ExpectArgumentError([&] { (void)Path::NormalizePath(QString::fromLatin1(path), false); },
                            PathIllegal);
    }
}

TEST(PathTest, FullCheckTrimsValidatesAndRejectsUris)
{
    // No current directory: a relative path stays relative.
    EXPECT_EQ(Show(Path::GetFullPath(QStringLiteral("C:\\data\\x.db"))),
              Show(QStringLiteral("C:/data/x.db")));
    // The whitespace at the end, here a tab, a newline and the Unicode characters U+00A0 and
    // U+0085, has to go before the characters are checked: a tab that stayed in the path would be
    // illegal.
    EXPECT_EQ(Show(Path::GetFullPath(QStringLiteral("a/b \t\n") + QChar(char16_t(0xA0))
                                     + QChar(char16_t(0x85)))),
              Show(QStringLiteral("a/b")));
    // These two variants give the same normalised text as GetFullPath does for its paths.
    EXPECT_EQ(Show(Path::UnsafeGetFullPath(QStringLiteral("/a//b"))), Show(QStringLiteral("/a/b")));
    EXPECT_EQ(Show(Path::GetFullPathInternal(QStringLiteral("/a//b"))), Show(QStringLiteral("/a/b")));

    const QString uriMessage = QStringLiteral("Argument_PathUriFormatNotSupported");
    // The colon alone is not the reason: "C:\data\x.db" above passes the same full check.
    ExpectArgumentError([] { (void)Path::GetFullPath(QStringLiteral("http://host/x")); }, uriMessage);
    ExpectArgumentError([] { (void)Path::NormalizePath(QStringLiteral("file:///x"), true); },
                        uriMessage);
    // Without the full check the URI is treated as plain path text, and its double slash collapses
    // like other separator runs.
    EXPECT_EQ(Show(Path::NormalizePath(QStringLiteral("http://host/x"), false)),
              Show(QStringLiteral("http:/host/x")));

    ExpectArgumentError([] { (void)Path::NormalizePath(QStringLiteral("a|b"), true); },
                        InvalidPathChars);
    // The character check belongs to the full check, so with false the bar comes through
    // unchanged.
    EXPECT_EQ(Show(Path::NormalizePath(QStringLiteral("a|b"), false)), Show(QStringLiteral("a|b")));
}

TEST(PathTest, NormalizePathLimitsSegmentAndPathLength)
{
    // The longest segment that still passes; tooLong is one character over it.
    const QString longest(Path::MaxDirectoryLength, u'x');
    const QString tooLong(Path::MaxDirectoryLength + 1, u'x');
    // The high path limit keeps the total length out of play. Both limits throw the same
    // exception, so with a lower one a failure would not show which of them was hit.
    const auto normalize = [](const QString& path) {
        return Path::NormalizePath(path, false, Path::MaxLongPath);
    };
    const auto expectTooLong = [&](const QString& path) {
        const auto failure = Failure<PathTooLongException>([&] { (void)normalize(path); });
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->Message().toStdString(), "IO.PathTooLong");
    };

    // The segment stands first, in the middle, last and alone, because it can be ended by a
    // separator or by the end of the text, and both ends need the length check.
    const QString segments[] = {longest + u'/', QStringLiteral("a/") + longest + QStringLiteral("/b"),
                                QStringLiteral("a/") + longest, longest};
    for (const QString& path : segments)
        EXPECT_EQ(normalize(path), path);
    for (const QString& path : {tooLong + u'/', QStringLiteral("a/") + tooLong + QStringLiteral("/b"),
                                QStringLiteral("a/") + tooLong, tooLong}) {
        expectTooLong(path);
    }

    // The limit counts the normalised text and is exclusive.
    EXPECT_EQ(Path::NormalizePath(QStringLiteral("a//bc"), false, 5), QStringLiteral("a/bc"));
    // Above, 5 characters shrink to 4, and 4 is below the limit of 5. Here 4 characters meet a
    // limit of 4 and fail.
    const auto failure = Failure<PathTooLongException>(
        [] { (void)Path::NormalizePath(QStringLiteral("a/bc"), false, 4); });
    EXPECT_TRUE(failure.has_value());
    // The slash at index 100 cuts the run into two segments, so the total length decides and not
    // the segment limit. Without a limit argument, MaxPath - 1 characters still pass.
    EXPECT_EQ(Path::NormalizePath(QString(Path::MaxPath - 1, u'x').replace(100, 1, u'/'), true),
              QString(Path::MaxPath - 1, u'x').replace(100, 1, u'/'));
    // One character more, and GetFullPath fails: its limit is exclusive as well.
    EXPECT_TRUE(Failure<PathTooLongException>([] {
                    (void)Path::GetFullPath(QString(Path::MaxPath, u'x').replace(100, 1, u'/'));
                }).has_value());
}

TEST(PathTest, GetDirectoryNameAndRoot)
{
    // The path is normalised first, so "a//b" gives "a". Empty and null mean different things: a
    // bare name has an empty folder, while the root has no parent and gives null. For "/a" the
    // separator stays, because it is the root itself; a trailing separator is all that "a/b/"
    // loses.
    const TextCase cases[] = {
        {"file in folders", QStringLiteral("a/b/c.txt"), QStringLiteral("a/b")},
        {"backslashes normalised", QStringLiteral("C:\\data\\x.db"), QStringLiteral("C:/data")},
        {"separator run", QStringLiteral("a//b"), QStringLiteral("a")},
        {"trailing separator", QStringLiteral("a/b/"), QStringLiteral("a/b")},
        {"file in root keeps the root", QStringLiteral("/a"), QStringLiteral("/")},
        {"bare name", QStringLiteral("a"), QStringLiteral("")},
        {"root only", QStringLiteral("/"), Null},
        {"wildcards are allowed", QStringLiteral("dir/*.txt"), QStringLiteral("dir")},
        {"null", Null, Null},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(Path::GetDirectoryName(c.input)), Show(c.expected));
    }
    // Empty input fails with the same message as in NormalizePath, whereas GetFileName accepts it.
    ExpectArgumentError([] { (void)Path::GetDirectoryName(QStringLiteral("")); }, PathIllegal);

    // The root comes back normalised, so a leading backslash gives "/". A relative path has an
    // empty root, and "C:\a" counts as relative.
    const TextCase roots[] = {
        {"slash", QStringLiteral("/a/b"), QStringLiteral("/")},
        {"backslash", QStringLiteral("\\a"), QStringLiteral("/")},
        {"relative", QStringLiteral("C:\\a"), QStringLiteral("")},
        {"null", Null, Null},
    };
    for (const auto& c : roots) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(Path::GetPathRoot(c.input)), Show(c.expected));
    }
}

TEST(PathTest, LongPathPrefix)
{
    const QString prefixed = QStringLiteral("\\\\?\\C:\\x");
    const QString plain = QStringLiteral("C:\\x");
    EXPECT_TRUE(Path::HasLongPathPrefix(prefixed));
    // Differs from the prefix just in its third character, "." for "?", so all of the prefix has
    // to be compared.
    EXPECT_FALSE(Path::HasLongPathPrefix(QStringLiteral("\\\\.\\x")));
    EXPECT_EQ(Path::AddLongPathPrefix(plain), prefixed);
    // Adding twice does not double the prefix, and removing it from a plain path changes nothing,
    // so callers need not test for it first.
    EXPECT_EQ(Path::AddLongPathPrefix(prefixed), prefixed);
    EXPECT_EQ(Path::RemoveLongPathPrefix(prefixed), plain);
    EXPECT_EQ(Path::RemoveLongPathPrefix(plain), plain);

    // The pointer overload edits the text in place and returns a reference to that same object,
    // hence the comparison of addresses. A second call finds no prefix and leaves the text alone.
    QString builder = prefixed;
    QString& returned = Path::RemoveLongPathPrefix(&builder);
    EXPECT_EQ(&returned, &builder);
    EXPECT_EQ(builder, plain);
    EXPECT_EQ(Path::RemoveLongPathPrefix(&builder), plain);
}

TEST(PathTest, Base32ForFolderNames)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString expected;
    };
    // Five bytes are 40 bits and make eight letters of five bits. The first five letters follow
    // the low five bits of each byte, so 0x00 and 0x20 both give "a", and 0x1F and 0xFF both give
    // "5"; the other three take the remaining bits. One byte still fills a whole group. The
    // lengths are passed explicitly because a zero byte would otherwise end the text early.
    const Case cases[] = {
        {"one group, every bit position", QByteArray("\x00\x01\x1F\x20\xFF", 5), QStringLiteral("ab5a5iyq")},
        {"short group padded with zeros", QByteArray("\xFF", 1), QStringLiteral("5aaaahaa")},
        {"two groups", QByteArray("\x00\x00\x00\x00\x00\x80", 6), QStringLiteral("aaaaaaaaaaaaaeaa")},
        {"empty", QByteArray(), QStringLiteral("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(Path::ToBase32StringSuitableForDirName(c.bytes)), Show(c.expected));
    }

    QByteArray twenty(20, '\0');
    // The values spread over the byte range and wrap past 255: i = 7 gives 270, stored as 14.
    for (int i = 0; i < twenty.size(); ++i)
        twenty[i] = char(i * 37 + 11);
    const QString encoded = Path::ToBase32StringSuitableForDirName(twenty);
    // 20 bytes are four groups of five, and 4 times 8 letters make 32, with no padding.
    EXPECT_EQ(encoded.size(), 32);
    for (const QChar c : encoded)
        EXPECT_NE(std::find(Path::s_Base32Char.begin(), Path::s_Base32Char.end(), c),
                  Path::s_Base32Char.end());
}

TEST(PathTest, SearchPatternMustNotClimbOut)
{
    // Two dots are harmless as part of a longer name; what is refused is a whole segment "..",
    // between separators of either kind or the ends of the pattern. "a..b/../x" below shows that
    // the search goes on after a harmless pair.
    for (const char* pattern : {"*.txt", "a..b", "..x", "sub/*.db", ""})
        EXPECT_NO_THROW(Path::CheckSearchPattern(QString::fromLatin1(pattern))) << pattern;
    for (const char* pattern : {"..", "../x", "..\\x", "sub/..", "a..b/../x"}) {
        SCOPED_TRACE(pattern);
        ExpectArgumentError([&] { Path::CheckSearchPattern(QString::fromLatin1(pattern)); },
                            QStringLiteral("Arg_InvalidSearchPattern"));
    }
}

} // namespace
