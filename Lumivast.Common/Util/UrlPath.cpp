/*
 * Joins path parts from left to right so that a single separator stands at each seam between two
 * non-empty parts. The Combine overloads reject null parts before any joining starts, then fold
 * the parts through CombineNoChecks, which does the trimming and itself takes null as empty.
 */
#include "Lumivast.Common/Util/UrlPath.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::Common::Util {

namespace {

void RequirePart(const QString& part, const QString& name)
{
    // An empty, non-null string passes here and is later skipped by the join.
    if (part.isNull())
        throw System::ArgumentNullException(name);
}

} // namespace

bool UrlPath::IsPathRooted(const QString& path) noexcept
{
    return !path.isEmpty() && path.front() == UriSeparator;
}

QString UrlPath::Combine(const QString& path1, const QString& path2)
{
    RequirePart(path1, QStringLiteral("path1"));
    RequirePart(path2, QStringLiteral("path2"));
    return CombineNoChecks(path1, path2);
}

QString UrlPath::Combine(const QString& path1, const QString& path2, const QString& path3)
{
    RequirePart(path1, QStringLiteral("path1"));
    RequirePart(path2, QStringLiteral("path2"));
    RequirePart(path3, QStringLiteral("path3"));
    return CombineNoChecks(CombineNoChecks(path1, path2), path3);
}

QString UrlPath::Combine(const QString& path1, const QString& path2, const QString& path3,
                         const QString& path4)
{
    RequirePart(path1, QStringLiteral("path1"));
    RequirePart(path2, QStringLiteral("path2"));
    RequirePart(path3, QStringLiteral("path3"));
    RequirePart(path4, QStringLiteral("path4"));
    return CombineNoChecks(CombineNoChecks(CombineNoChecks(path1, path2), path3), path4);
}

QString UrlPath::Combine(const QStringList& paths)
{
    for (qsizetype i = 0; i < paths.size(); ++i)
        RequirePart(paths[i], QStringLiteral("%1[%2]").arg(QStringLiteral("paths"), QString::number(i)));
    if (paths.isEmpty())
        throw System::InvalidOperationException(QStringLiteral("Sequence contains no elements"));
    QString result = paths.front();
    // For {"a/", "/b", "", "c"} the result grows from "a/" to "a/b", stays there for the empty
    // part, and ends as "a/b/c".
    for (qsizetype i = 1; i < paths.size(); ++i)
        result = CombineNoChecks(result, paths[i]);
    return result;
}

QString UrlPath::CombineNoChecks(const QString& uri1, const QString& uri2)
{
    if (uri2.isEmpty())
        return uri1;
    if (uri1.isEmpty())
        return uri2;
    // Both scans stop at the string's bounds, so a side made only of separators shrinks to
    // nothing: "/" and "a" give "/a", still rooted. "a//" and "/b" give end 1 and start 1, hence
    // "a/b".
    qsizetype end = uri1.size();
    while (end > 0 && uri1[end - 1] == UriSeparator)
        --end;
    qsizetype start = 0;
    while (start < uri2.size() && uri2[start] == UriSeparator)
        ++start;
    return uri1.left(end) + UriSeparator + uri2.mid(start);
}

} // namespace Lumivast::Common::Util
