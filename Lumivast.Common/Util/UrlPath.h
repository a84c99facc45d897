#pragma once

#include <QString>
#include <QStringList>

namespace Lumivast::Common::Util {

//! Joins the parts of a URL path with exactly one "/" between two non-empty parts. A null QString
//! is an absent part.
class UrlPath
{
public:
    UrlPath() = delete;

    static constexpr QChar UriSeparator = u'/';

    //! False for a null or empty path, else whether it begins with "/".
    [[nodiscard]] static bool IsPathRooted(const QString& path) noexcept;

    //! Throws ArgumentNullException naming "path1" or "path2" for an absent part.
    [[nodiscard]] static QString Combine(const QString& path1, const QString& path2);
    //! Joined pairwise from the left; the first absent part throws ArgumentNullException naming it.
    [[nodiscard]] static QString Combine(const QString& path1, const QString& path2,
                                         const QString& path3);
    [[nodiscard]] static QString Combine(const QString& path1, const QString& path2,
                                         const QString& path3, const QString& path4);
    //! Folded from the left; one part is returned unchanged. An absent part at index i throws
    //! ArgumentNullException naming "paths[i]"; no parts throw InvalidOperationException
    //! "Sequence contains no elements".
    [[nodiscard]] static QString Combine(const QStringList& paths);

    //! An empty side gives the other side unchanged; otherwise the trailing "/" of uri1 and the
    //! leading "/" of uri2 are trimmed (only "/") and one "/" joins them. An absent side counts as
    //! empty.
    [[nodiscard]] static QString CombineNoChecks(const QString& uri1, const QString& uri2);
};

} // namespace Lumivast::Common::Util
