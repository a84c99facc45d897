#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstddef>

namespace Lumivast::Common::IO {

namespace detail {

//! The characters of a UTF-16 literal as an array, without its terminating zero.
template <std::size_t N>
constexpr std::array<QChar, N - 1> CharsOf(const char16_t (&text)[N]) noexcept
{
    std::array<QChar, N - 1> chars{};
    for (std::size_t i = 0; i + 1 < N; ++i)
        chars[i] = QChar(text[i]);
    return chars;
}

//! Quotation mark, "<", ">", vertical bar, then every control character below U+0020.
constexpr std::array<QChar, 36> InvalidPathChars = [] {
    std::array<QChar, 36> chars{QChar(u'"'), QChar(u'<'), QChar(u'>'), QChar(u'|')};
    for (char16_t c = 0; c < 0x20; ++c)
        chars[4 + c] = QChar(c);
    return chars;
}();

//! The invalid path characters, then those a file name must not hold either.
constexpr std::array<QChar, 41> InvalidFileNameChars = [] {
    std::array<QChar, 41> chars{};
    for (std::size_t i = 0; i < InvalidPathChars.size(); ++i)
        chars[i] = InvalidPathChars[i];
    const std::array<QChar, 5> more = CharsOf(u":*?\\/");
    for (std::size_t i = 0; i < more.size(); ++i)
        chars[InvalidPathChars.size() + i] = more[i];
    return chars;
}();

} // namespace detail

//! The system's own path utility. Its rules are fixed and do not follow the platform: "/" separates
//! directories, the backslash is the alternative separator, and there are no drive letters, so a
//! path is rooted only when it begins with a separator ("C:\data" is relative). Nothing here
//! touches the file system or knows a current directory. Stateless; safe from any thread.
//!
//! "Validated" below means: a null path throws ArgumentNullException naming "path", and a path
//! with invalid characters (see HasIllegalCharacters) throws ArgumentException
//! "Argument_InvalidPathChars".
class Path
{
public:
    Path() = delete;

    static constexpr QChar DirectorySeparatorChar = QChar(u'/');
    static constexpr QChar AltDirectorySeparatorChar = QChar(u'\\');
    //! There are no volumes; the volume separator is the directory separator.
    static constexpr QChar VolumeSeparatorChar = QChar(u'/');
    [[deprecated("Use GetInvalidPathChars()")]] static constexpr std::array<QChar, 36>
        InvalidPathChars = detail::InvalidPathChars;
    //! Removed from the end of a path before a full normalisation.
    static constexpr std::array<QChar, 8> TrimEndChars = {
        QChar(u'\t'), QChar(u'\n'), QChar(u'\v'), QChar(u'\f'),
        QChar(u'\r'), QChar(u' '),  QChar(char16_t(0x85)), QChar(char16_t(0xA0))};
    static constexpr std::array<QChar, 36> RealInvalidPathChars = detail::InvalidPathChars;
    static constexpr std::array<QChar, 41> InvalidFileNameChars = detail::InvalidFileNameChars;
    static constexpr QChar PathSeparator = QChar(u':');
    static constexpr int MaxPath = 260;
    //! The longest segment between two separators of a normalised path.
    static constexpr int MaxDirectoryLength = 255;
    static constexpr int MAX_PATH = 260;
    static constexpr int MAX_DIRECTORY_PATH = 248;
    static constexpr int MaxLongPath = 32000;
    //! The long-path prefix: two backslashes, "?", a backslash.
    static constexpr QStringView Prefix = u"\\\\?\\";
    //! The digits of ToBase32StringSuitableForDirName: "a" to "z", then "0" to "5".
    static constexpr std::array<QChar, 32> s_Base32Char =
        detail::CharsOf(u"abcdefghijklmnopqrstuvwxyz012345");

    //! Null for a null path; otherwise (validated) the path without its extension, then, unless
    //! `extension` is null or the path empty, "." (unless `extension` starts with one) and
    //! `extension`. An empty `extension` leaves a lone "." at the end.
    [[nodiscard]] static QString ChangeExtension(const QString& path, const QString& extension);
    //! Null for null; otherwise (validated) the normalised path cut before its last separator,
    //! never into its root; null when nothing is left above the root. "name" gives "".
    [[nodiscard]] static QString GetDirectoryName(const QString& path);
    //! Validated; 1 when the path begins with a separator, else 0.
    [[nodiscard]] static int GetRootLength(const QString& path);
    [[nodiscard]] static constexpr bool IsDirectorySeparator(QChar c) noexcept
    {
        return c == DirectorySeparatorChar || c == AltDirectorySeparatorChar;
    }
    [[nodiscard]] static std::array<QChar, 36> GetInvalidPathChars() noexcept
    {
        return RealInvalidPathChars;
    }
    [[nodiscard]] static std::array<QChar, 41> GetInvalidFileNameChars() noexcept
    {
        return InvalidFileNameChars;
    }
    //! Null for null; otherwise (validated) the part from the last "." after the last separator,
    //! the "." included; empty when there is no such "." or it is the last character.
    [[nodiscard]] static QString GetExtension(const QString& path);
    //! The fully normalised path (NormalizePath with the full check and MaxPath). There is no
    //! current directory, so a relative path stays relative.
    [[nodiscard]] static QString GetFullPath(const QString& path);
    [[nodiscard]] static QString UnsafeGetFullPath(const QString& path);
    [[nodiscard]] static QString GetFullPathInternal(const QString& path);
    //! NormalizePath(path, fullCheck, MaxPath).
    [[nodiscard]] static QString NormalizePath(const QString& path, bool fullCheck);
    //! NormalizePath(path, fullCheck, MaxPath); `expandShortPaths` has no effect.
    [[nodiscard]] static QString NormalizePath(const QString& path, bool fullCheck,
                                               bool expandShortPaths);
    //! Collapses runs of separators into one "/", turns backslashes into "/", drops the dots and
    //! spaces that end a segment name, keeps "." and ".." segments and rejects malformed dot
    //! segments ("Arg_PathIllegal"), segments longer than MaxDirectoryLength and results of
    //! `maxPathLength` characters or more ("IO.PathTooLong"). `fullCheck` first trims
    //! TrimEndChars from the end, validates the characters and rejects "http:" and "file:"
    //! ("Argument_PathUriFormatNotSupported"). An unchanged path is returned as it came.
    [[nodiscard]] static QString NormalizePath(const QString& path, bool fullCheck,
                                               int maxPathLength);
    //! NormalizePath(path, fullCheck, maxPathLength); `expandShortPaths` has no effect.
    [[nodiscard]] static QString NormalizePath(const QString& path, bool fullCheck,
                                               int maxPathLength, bool expandShortPaths);
    [[nodiscard]] static bool HasLongPathPrefix(const QString& path);
    [[nodiscard]] static QString AddLongPathPrefix(const QString& path);
    [[nodiscard]] static QString RemoveLongPathPrefix(const QString& path);
    //! Removes the long-path prefix in place and returns the same builder.
    static QString& RemoveLongPathPrefix(QString* builder);
    //! Null for a null path; otherwise (validated) the part after the last "/" or backslash, or
    //! the whole path when it has neither.
    [[nodiscard]] static QString GetFileName(const QString& path);
    //! GetFileName(path) cut before its last "."; null for a null path.
    [[nodiscard]] static QString GetFileNameWithoutExtension(const QString& path);
    //! Null for null; otherwise the first GetRootLength characters of the normalised path.
    [[nodiscard]] static QString GetPathRoot(const QString& path);
    //! False when the path begins with "/", else true (an empty path is relative); null throws
    //! ArgumentNullException ("path").
    [[nodiscard]] static bool IsRelative(const QString& path);
    //! False for null; otherwise (validated) whether a "." after the last separator is followed
    //! by at least one character.
    [[nodiscard]] static bool HasExtension(const QString& path);
    //! False for null or empty; otherwise (validated) whether the path begins with a separator.
    [[nodiscard]] static bool IsPathRooted(const QString& path);
    //! Each part validated (null ones name "path1" to "path4"), then joined from the left with
    //! CombineNoChecks: a rooted part replaces what came before it.
    [[nodiscard]] static QString Combine(const QString& path1, const QString& path2);
    [[nodiscard]] static QString Combine(const QString& path1, const QString& path2,
                                         const QString& path3);
    [[nodiscard]] static QString Combine(const QString& path1, const QString& path2,
                                         const QString& path3, const QString& path4);
    //! Joins the non-empty parts from the last rooted one on, with "/" wherever the text so far
    //! does not end in a separator. A null part throws ArgumentNullException naming "paths".
    [[nodiscard]] static QString Combine(const QStringList& paths);
    //! Empty parts give the other one; a rooted `path2` wins; otherwise the two joined with
    //! exactly the separator `path1` ends with, or "/".
    [[nodiscard]] static QString CombineNoChecks(const QString& path1, const QString& path2);
    //! Eight characters of s_Base32Char for each five bytes (a short last group padded with 0).
    [[nodiscard]] static QString ToBase32StringSuitableForDirName(const QByteArray& buff);
    //! Throws ArgumentException "Arg_InvalidSearchPattern" when a ".." in the pattern ends it or
    //! stands before a separator.
    static void CheckSearchPattern(const QString& searchPattern);
    //! True for a path beginning with two backslashes or holding a quotation mark, "<", ">", a
    //! vertical bar or a control character, and, with `checkAdditional`, "?" or "*".
    [[nodiscard]] static bool HasIllegalCharacters(const QString& path, bool checkAdditional);
    //! Throws ArgumentNullException ("path") for null and ArgumentException
    //! "Argument_InvalidPathChars" when HasIllegalCharacters holds.
    static void CheckInvalidPathChars(const QString& path, bool checkAdditional = false);
    //! Combine(path1, path2) for a relative, non-empty `path2` ("Argument_PathEmpty" and
    //! "Arg_Path2IsRooted" otherwise, both naming "path2").
    [[nodiscard]] static QString InternalCombine(const QString& path1, const QString& path2);
};

} // namespace Lumivast::Common::IO
