/*
 * Checks how named folders are looked up and how a path provider takes its standard folders from a
 * lookup or from three given paths. The provider is strict at construction: a missing or null
 * standard folder fails there, with a message naming the folder. Two lookups are used, the real
 * one built on a map and a scripted one that fails with another exception type, which shows where
 * a failure is wrapped and where it passes through.
 */
#include "Lumivast.Common/Types/PathInfo/BasePathInfoProvider.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Types/PathInfo/PathLookup.h"
#include "Lumivast.Common/Types/PathInfo/PathName.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace PathInfo = Lumivast::Common::Types::PathInfo;
namespace Sys = Lumivast::Common::System;
using PathInfo::BasePathInfoProvider;
using PathInfo::PathLookup;
using PathInfo::PathName;

namespace {

// Runs the action and returns a copy of the exception so that its message and inner failure can be
// checked afterwards. The result is empty if nothing was thrown; an exception that isn't an E
// passes through to the caller. A type derived from E is caught too, but the copy keeps only its E
// part.
template <typename E>
std::optional<E> Failure(const std::function<void()>& action)
{
    try {
        action();
    } catch (const E& e) {
        return e;
    }
    return std::nullopt;
}

// A lookup that answers from a table, throwing for names it is told to fail on.
class ScriptedLookup : public PathInfo::IPathLookup
{
public:
    explicit ScriptedLookup(QHash<QString, QString> answers) : _answers(std::move(answers)) {}

    QString NamedPath(const QString& name) const override
    {
        // The check is needed because QHash answers a missing key with a null string. A key stored
        // with a null value passes it, and one of the cases below relies on that null answer.
        if (!_answers.contains(name))
            throw Sys::InvalidOperationException(QStringLiteral("no ") + name);
        return _answers.value(name);
    }

private:
    QHash<QString, QString> _answers;
};

// Holds just the names a provider demands; the tests add to their own copy or remove from it.
QHash<QString, QString> StandardFolders()
{
    return {{QStringLiteral("appdata"), QStringLiteral("/data/app")},
            {QStringLiteral("user"), QStringLiteral("/home/tech")},
            {QStringLiteral("caches"), QStringLiteral("/var/cache/app")}};
}

TEST(PathNameTest, AllNamesInOrder)
{
    EXPECT_EQ(PathName::All(),
              (QStringList{QStringLiteral("appdata"), QStringLiteral("user"), QStringLiteral("caches")}));
}

TEST(PathLookupTest, AnswersItsNamesAndFailsForOthers)
{
    QHash<QString, QString> paths = StandardFolders();
    // An empty path is allowed and comes back empty but not null; only null is refused.
    paths.insert(QStringLiteral("empty"), QStringLiteral(""));
    const PathLookup lookup(paths);
    EXPECT_EQ(lookup.NamedPath(QStringLiteral("user")), QStringLiteral("/home/tech"));
    EXPECT_TRUE(lookup.NamedPath(QStringLiteral("empty")).isEmpty());
    EXPECT_FALSE(lookup.NamedPath(QStringLiteral("empty")).isNull());
    // Names are case-sensitive: User isn't user.
    EXPECT_THROW((void)lookup.NamedPath(QStringLiteral("User")), Sys::KeyNotFoundException);

    // The null value is already refused by the constructor, not by a later lookup.
    const auto failure = Failure<Sys::ArgumentException>(
        [] { PathLookup({{QStringLiteral("caches"), QString()}}); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->Message(), QStringLiteral("The value for named path caches is null"));
}

TEST(BasePathInfoProviderTest, ReadsTheStandardFoldersFromItsLookup)
{
    QHash<QString, QString> answers = StandardFolders();
    // Not a standard folder, so construction doesn't need it, but the provider passes the name on
    // to its lookup.
    answers.insert(QStringLiteral("logs"), QStringLiteral("/var/log/app"));
    const BasePathInfoProvider provider(std::make_shared<ScriptedLookup>(answers));
    EXPECT_EQ(provider.ApplicationDataPath(), QStringLiteral("/data/app"));
    EXPECT_EQ(provider.UserDocumentsPath(), QStringLiteral("/home/tech"));
    EXPECT_EQ(provider.CachesPath(), QStringLiteral("/var/cache/app"));
    EXPECT_EQ(provider.NamedPath(QStringLiteral("logs")), QStringLiteral("/var/log/app"));
    // After construction the lookup's exception arrives unchanged; only the constructor turns it
    // into an ArgumentException.
    EXPECT_THROW((void)provider.NamedPath(QStringLiteral("other")), Sys::InvalidOperationException);

    // The order is application data, user documents, caches. All three are strings, so a swap
    // would compile; the different letters expose it.
    const BasePathInfoProvider fromFolders(QStringLiteral("a"), QStringLiteral("u"), QStringLiteral("c"));
    EXPECT_EQ(fromFolders.ApplicationDataPath(), QStringLiteral("a"));
    EXPECT_EQ(fromFolders.UserDocumentsPath(), QStringLiteral("u"));
    EXPECT_EQ(fromFolders.CachesPath(), QStringLiteral("c"));
    EXPECT_EQ(fromFolders.NamedPath(PathName::Caches), QStringLiteral("c"));
}

TEST(BasePathInfoProviderTest, RejectsALookupWithoutEveryStandardFolder)
{
    // The pointer type is spelled out to select the constructor that takes a lookup.
    const auto nullLookup = Failure<Sys::ArgumentNullException>(
        [] { BasePathInfoProvider(std::shared_ptr<const PathInfo::IPathLookup>()); });
    ASSERT_TRUE(nullLookup.has_value());
    EXPECT_EQ(nullLookup->ParamName(), QStringLiteral("lookup"));

    struct Case
    {
        const char* name;
        std::function<void()> construct;
        QString message;
        bool hasInner;
    };
    QHash<QString, QString> withoutCaches = StandardFolders();
    withoutCaches.remove(QStringLiteral("caches"));
    // Here the key stays and only its value becomes null, unlike the map above, which lacks the
    // key.
    QHash<QString, QString> nullUser = StandardFolders();
    nullUser.insert(QStringLiteral("user"), QString());
    // A lookup that throws is wrapped with the original as inner exception, whatever its type: the
    // scripted one throws InvalidOperationException, the map one KeyNotFoundException. A null
    // answer throws nothing in the lookup, so there is no inner exception. Folders given directly
    // fail with the same message as a PathLookup built from a null value.
    const Case cases[] = {
        {"lookup fails for a name",
         [&] { BasePathInfoProvider(std::make_shared<ScriptedLookup>(withoutCaches)); },
         QStringLiteral("The given IPathLookup instance contains no named path for key caches"), true},
        {"map lacks a name",
         [&] { BasePathInfoProvider(std::make_shared<PathLookup>(withoutCaches)); },
         QStringLiteral("The given IPathLookup instance contains no named path for key caches"), true},
        {"lookup answers null",
         [&] { BasePathInfoProvider(std::make_shared<ScriptedLookup>(nullUser)); },
         QStringLiteral("The named path user is null"), false},
        {"null folder given",
         [] { BasePathInfoProvider(QStringLiteral("a"), QString(), QStringLiteral("c")); },
         QStringLiteral("The value for named path user is null"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto failure = Failure<Sys::ArgumentException>(c.construct);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->Message(), c.message);
        EXPECT_EQ(failure->InnerException() != nullptr, c.hasInner);
    }

    // The inner failure is the lookup's own.
    const auto failure = Failure<Sys::ArgumentException>(
        [&] { BasePathInfoProvider(std::make_shared<PathLookup>(withoutCaches)); });
    ASSERT_TRUE(failure.has_value());
    // An exception pointer can't be inspected directly, so it is thrown again to check its type.
    EXPECT_THROW(std::rethrow_exception(failure->InnerException()), Sys::KeyNotFoundException);
}

} // namespace
