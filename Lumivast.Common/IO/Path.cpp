/*
 * Takes apart, joins, checks and normalises paths as plain text, with a leading separator as the
 * one kind of root. NormalizePath does the central work: the full-path, directory and root queries
 * go through it, so they share its length limits and its refusal of empty paths. Splitting and
 * combining leave the text otherwise as given and only screen it for illegal characters. Null and
 * empty differ throughout: several queries answer null for a null path, while the full-path and
 * combining methods throw ArgumentNullException.
 */
#include "Lumivast.Common/IO/Path.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <algorithm>

namespace Lumivast::Common::IO {

using System::ArgumentException;
using System::ArgumentNullException;
using System::PathTooLongException;

namespace {

[[noreturn]] void ThrowPathIllegal()
{
    throw ArgumentException(QStringLiteral("Arg_PathIllegal"));
}

[[noreturn]] void ThrowPathTooLong()
{
    throw PathTooLongException(QStringLiteral("IO.PathTooLong"));
}

// Tests isNull, not isEmpty, so "" passes and each caller decides what an empty path means.
void RequireNotNull(const QString& value, const char* paramName)
{
    if (value.isNull())
        throw ArgumentNullException(QString::fromLatin1(paramName));
}

// An empty result that is never null: callers tell "no path" (null) from "nothing left" ("").
QString NotNull(QString text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// The index of the "." that starts the extension: the last one after the last separator.
qsizetype ExtensionDot(const QString& path)
{
    // Searching backwards and stopping at a separator keeps dots in directory names out: "a.b/c"
    // gives -1, "a.tar.gz" gives 5. A trailing dot is found too, so callers that want a real
    // extension must also compare with the last index.
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path[i];
        if (c == u'.')
            return i;
        if (Path::IsDirectorySeparator(c))
            break;
    }
    return -1;
}

bool StartsWithSeparator(const QString& path)
{
    return !path.isEmpty() && Path::IsDirectorySeparator(path.front());
}

bool IsTrimEndChar(QChar c)
{
    return std::find(Path::TrimEndChars.begin(), Path::TrimEndChars.end(), c)
        != Path::TrimEndChars.end();
}

} // namespace

// A null extension removes the old one, while an empty one leaves a bare dot: "a.txt" becomes "a"
// or "a.". The dot of the new extension is optional, so "md" and ".md" both give "a.md". An empty
// path stays empty whatever the extension.
QString Path::ChangeExtension(const QString& path, const QString& extension)
{
    if (path.isNull())
        return QString();
    CheckInvalidPathChars(path);
    const qsizetype dot = ExtensionDot(path);
    QString result = dot >= 0 ? path.left(dot) : path;
    if (!extension.isNull() && !path.isEmpty()) {
        if (extension.isEmpty() || extension.front() != u'.')
            result += u'.';
        result += extension;
    }
    return result;
}

// Null means there is no parent, as for "/"; an empty result means a bare name such as "a". An
// empty path, or one of spaces only, throws from NormalizePath.
QString Path::GetDirectoryName(const QString& path)
{
    if (path.isNull())
        return QString();
    CheckInvalidPathChars(path);
    const QString normalized = NormalizePath(path, false, MaxPath);

    if (!path.isEmpty()) {
        // The part before any wildcard must also pass the full check; as the answer does not
        // depend on it, its failures are deliberately ignored.
        const QString plain = RemoveLongPathPrefix(path);
        qsizetype end = 0;
        while (end < plain.size() && plain[end] != u'?' && plain[end] != u'*')
            ++end;
        if (end > 0) {
            try {
                (void)NormalizePath(plain.left(end), true, MaxPath);
            } catch (const System::Exception&) {
            }
        }
    }

    const qsizetype root = GetRootLength(normalized);
    qsizetype i = normalized.size();
    if (i <= root)
        return QString();
    // Steps back to the last separator but never into the root: "/a/b" stops at 2 and gives "/a",
    // while "/a" stops at 1 and keeps its "/".
    while (i > root && !IsDirectorySeparator(normalized[--i])) {
    }
    return NotNull(normalized.left(i));
}

// Only the first character counts, so the answer is 1 even for "//x". A null path throws in the
// character check.
int Path::GetRootLength(const QString& path)
{
    CheckInvalidPathChars(path);
    return StartsWithSeparator(path) ? 1 : 0;
}

QString Path::GetExtension(const QString& path)
{
    if (path.isNull())
        return QString();
    CheckInvalidPathChars(path);
    const qsizetype dot = ExtensionDot(path);
    // A dot at the very end is no extension: "a." gives "", while "a.txt" gives ".txt" with its
    // dot. HasExtension applies the same test.
    if (dot >= 0 && dot != path.size() - 1)
        return path.mid(dot);
    return QStringLiteral("");
}

// The work is purely textual: a relative path stays relative, and "." and ".." segments are kept
// rather than resolved.
QString Path::GetFullPath(const QString& path)
{
    RequireNotNull(path, "path");
    return NormalizePath(path, true, MaxPath);
}

QString Path::UnsafeGetFullPath(const QString& path)
{
    return GetFullPath(path);
}

QString Path::GetFullPathInternal(const QString& path)
{
    return GetFullPath(path);
}

QString Path::NormalizePath(const QString& path, bool fullCheck)
{
    // The type of the third argument selects the overload: an int is the length limit, a bool is
    // the ignored expandShortPaths flag. Passing the int limit here is what reaches the real
    // implementation.
    return NormalizePath(path, fullCheck, MaxPath);
}

QString Path::NormalizePath(const QString& path, bool fullCheck, bool /*expandShortPaths*/)
{
    return NormalizePath(path, fullCheck, MaxPath);
}

QString Path::NormalizePath(const QString& path, bool fullCheck, int maxPathLength,
                            bool /*expandShortPaths*/)
{
    return NormalizePath(path, fullCheck, maxPathLength);
}

// Reads the path once, segment by segment. Runs of separators shrink to one, and dots and spaces
// at the end of a name are dropped, so "a. //b" becomes "a/b"; leading ones stay. Segments of
// spaces only vanish, and dot segments are written as "." or "..". Dots and spaces are merely
// counted until the next character shows whether they belong to a name.
QString Path::NormalizePath(const QString& input, bool fullCheck, int maxPathLength)
{
    RequireNotNull(input, "path");
    QString path = input;
    // Trimming comes before the character check, so a trailing character that is trimmed cannot
    // make the path illegal. Without fullCheck neither step runs, and callers must do the
    // character check themselves.
    if (fullCheck) {
        qsizetype end = path.size();
        while (end > 0 && IsTrimEndChar(path[end - 1]))
            --end;
        path.truncate(end);
        CheckInvalidPathChars(path);
    }

    QString result;
    result.reserve(path.size());

    // State of the segment being read.
    qsizetype numDots = 0;
    qsizetype numSpaces = 0;
    // Only ever compared with zero: it tells whether the segment holds a real name.
    qsizetype numSigChars = 0;
    qsizetype lastSigChar = -1;      // index in `path` of the last significant char or separator
    bool separatorJustWritten = false;
    bool firstSegment = true;
    qsizetype segmentStart = 0;      // index in `result` where the current segment begins

    // A segment made of dots (and trailing spaces) only: "." or "..", anything else is illegal.
    const auto writeDotSegment = [&] {
        // The segment starts right after the last separator, so this must run before lastSigChar
        // and numDots are updated. A space before or between the dots is refused, as in " ." or ".
        // .".
        const qsizetype start = lastSigChar + 1;
        if (path[start] != u'.')
            ThrowPathIllegal();
        if (numDots >= 2) {
            if (path[start + 1] != u'.')
                ThrowPathIllegal();
            // Three or more dots in a row also pass and are written as "..".
            for (qsizetype i = start + 2; i < start + numDots; ++i) {
                if (path[i] != u'.')
                    ThrowPathIllegal();
            }
            result += QStringLiteral("..");
        } else {
            result += u'.';
        }
    };

    // Counts the characters between two separators (or from the start of the text), so every
    // segment, the first one included, may hold up to MaxDirectoryLength characters.
    const auto checkSegmentLength = [&](qsizetype segmentEnd) {
        // Measures the normalised text, so dropped dots and spaces do not count; a segment of
        // exactly the limit passes.
        if (segmentEnd - segmentStart > MaxDirectoryLength)
            ThrowPathTooLong();
    };

    for (qsizetype index = 0; index < path.size(); ++index) {
        const QChar c = path[index];
        if (IsDirectorySeparator(c)) {
            if (numSigChars == 0) {
                if (numDots > 0) {
                    writeDotSegment();
                    // Lets the separator after the dots be written; otherwise "a/./b" would come
                    // out as "a/.b".
                    separatorJustWritten = false;
                }
                // A first segment of spaces before a double separator keeps that double
                // separator (" //x" stays "//x").
                if (numSpaces > 0 && firstSegment && index + 1 < path.size()
                    && IsDirectorySeparator(path[index + 1])) {
                    result += DirectorySeparatorChar;
                }
            }
            numDots = 0;
            numSpaces = 0;
            // In "a//b" the second separator finds the flag still set and adds nothing.
            if (!separatorJustWritten) {
                separatorJustWritten = true;
                result += DirectorySeparatorChar;
            }
            numSigChars = 0;
            lastSigChar = index;
            firstSegment = false;

            const qsizetype separatorPos = result.size() - 1;
            checkSegmentLength(separatorPos);
            segmentStart = separatorPos + 1;
        } else if (c == u'.') {
            ++numDots;
        } else if (c == u' ') {
            ++numSpaces;
        } else {
            separatorJustWritten = false;
            // Waiting dots and spaces turn out to be part of the name, as in "a. b", and are
            // copied from the input just below.
            numSigChars += 1 + numDots + numSpaces;
            if (numDots > 0 || numSpaces > 0) {
                // Dots and spaces inside a name stay as they stood.
                result += QStringView(path).sliced(lastSigChar + 1, index - lastSigChar - 1);
                numDots = 0;
                numSpaces = 0;
            }
            result += c;
            lastSigChar = index;
        }
    }

    // The last segment has no closing separator, so its length check and any pending dot segment
    // are handled here. Dots and spaces still waiting after a name are dropped by not being
    // written.
    checkSegmentLength(result.size());
    if (numSigChars == 0 && numDots > 0)
        writeDotSegment();

    // Reached with an empty result for "" and for a path of spaces only.
    if (result.isEmpty())
        ThrowPathIllegal();
    if (fullCheck
        && (result.startsWith(QStringLiteral("http:"))
            || result.startsWith(QStringLiteral("file:")))) {
        throw ArgumentException(QStringLiteral("Argument_PathUriFormatNotSupported"));
    }
    // The limit itself is already too long: the longest accepted result has maxPathLength - 1
    // characters.
    if (result.size() >= maxPathLength)
        ThrowPathTooLong();

    // Returning the input when nothing changed shares its data and lets the working buffer go.
    return result == input ? input : result;
}

bool Path::HasLongPathPrefix(const QString& path)
{
    return path.startsWith(Prefix);
}

QString Path::AddLongPathPrefix(const QString& path)
{
    if (HasLongPathPrefix(path))
        return path;
    return Prefix.toString() + path;
}

QString Path::RemoveLongPathPrefix(const QString& path)
{
    if (!HasLongPathPrefix(path))
        return path;
    return NotNull(path.mid(Prefix.size()));
}

// Edits the caller's string in place and returns a reference to that same string, unlike the
// overload above, which leaves its argument alone.
QString& Path::RemoveLongPathPrefix(QString* builder)
{
    if (builder == nullptr)
        throw ArgumentNullException(QStringLiteral("builder"));
    if (HasLongPathPrefix(*builder))
        builder->remove(0, Prefix.size());
    return *builder;
}

QString Path::GetFileName(const QString& path)
{
    if (path.isNull())
        return QString();
    CheckInvalidPathChars(path);
    // Takes what follows the last separator: "a/b" gives "b", "a/" gives an empty but non-null
    // name, and a path without separators is returned whole.
    for (qsizetype i = path.size(); i > 0; --i) {
        if (IsDirectorySeparator(path[i - 1]))
            return NotNull(path.mid(i));
    }
    return path;
}

QString Path::GetFileNameWithoutExtension(const QString& path)
{
    const QString name = GetFileName(path);
    if (name.isNull())
        return QString();
    // The name holds no separator any more, so a plain search for the last dot is enough:
    // "a.tar.gz" gives "a.tar", ".x" gives "".
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : NotNull(name.left(dot));
}

QString Path::GetPathRoot(const QString& path)
{
    if (path.isNull())
        return QString();
    // Normalising first means an empty path throws here, while a relative one gives "". Illegal
    // characters are caught by GetRootLength.
    const QString normalized = NormalizePath(path, false, MaxPath);
    return NotNull(normalized.left(GetRootLength(normalized)));
}

// An empty path counts as relative, and null throws, whereas IsPathRooted answers false for both.
// Illegal characters are not checked here.
bool Path::IsRelative(const QString& path)
{
    RequireNotNull(path, "path");
    return path.isEmpty() || path.front() != DirectorySeparatorChar;
}

bool Path::HasExtension(const QString& path)
{
    if (path.isNull())
        return false;
    CheckInvalidPathChars(path);
    const qsizetype dot = ExtensionDot(path);
    return dot >= 0 && dot != path.size() - 1;
}

bool Path::IsPathRooted(const QString& path)
{
    if (path.isEmpty())
        return false;
    CheckInvalidPathChars(path);
    return StartsWithSeparator(path);
}

QString Path::Combine(const QString& path1, const QString& path2)
{
    RequireNotNull(path1, "path1");
    RequireNotNull(path2, "path2");
    CheckInvalidPathChars(path1);
    CheckInvalidPathChars(path2);
    return CombineNoChecks(path1, path2);
}

QString Path::Combine(const QString& path1, const QString& path2, const QString& path3)
{
    RequireNotNull(path1, "path1");
    RequireNotNull(path2, "path2");
    RequireNotNull(path3, "path3");
    CheckInvalidPathChars(path1);
    CheckInvalidPathChars(path2);
    CheckInvalidPathChars(path3);
    // Joining from the left means that a rooted later part discards everything before it: "a",
    // "/b", "c" gives "/b/c".
    return CombineNoChecks(CombineNoChecks(path1, path2), path3);
}

QString Path::Combine(const QString& path1, const QString& path2, const QString& path3,
                      const QString& path4)
{
    RequireNotNull(path1, "path1");
    RequireNotNull(path2, "path2");
    RequireNotNull(path3, "path3");
    RequireNotNull(path4, "path4");
    CheckInvalidPathChars(path1);
    CheckInvalidPathChars(path2);
    CheckInvalidPathChars(path3);
    CheckInvalidPathChars(path4);
    return CombineNoChecks(CombineNoChecks(CombineNoChecks(path1, path2), path3), path4);
}

// The first pass checks every part, even those a later rooted part will discard, and finds where
// the result begins. The second pass joins from there.
QString Path::Combine(const QStringList& paths)
{
    qsizetype finalSize = 0;
    qsizetype firstComponent = 0;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString& part = paths[i];
        if (part.isNull())
            throw ArgumentNullException(QStringLiteral("paths"));
        if (part.isEmpty())
            continue;
        if (HasIllegalCharacters(part, false))
            throw ArgumentException(QStringLiteral("Argument_InvalidPathChars"));
        // A rooted part restarts the result. For {"a", "/b", "c"} firstComponent ends at 1 and
        // finalSize at 5, one more than "/b/c" needs, because a separator is counted after the
        // last part too; it only serves as capacity.
        if (StartsWithSeparator(part)) {
            firstComponent = i;
            finalSize = part.size();
        } else {
            finalSize += part.size();
        }
        if (!IsDirectorySeparator(part.back()))
            ++finalSize;
    }

    QString result;
    result.reserve(finalSize);
    for (qsizetype i = firstComponent; i < paths.size(); ++i) {
        const QString& part = paths[i];
        if (part.isEmpty())
            continue;
        // The test for an empty result keeps a separator from being put before the first part,
        // which would make a relative path rooted.
        if (!result.isEmpty() && !IsDirectorySeparator(result.back()))
            result += DirectorySeparatorChar;
        result += part;
    }
    return NotNull(result);
}

// Expects arguments the caller has already checked. An empty side returns the other unchanged,
// without adding a separator, and a rooted path2 replaces path1.
QString Path::CombineNoChecks(const QString& path1, const QString& path2)
{
    if (path2.isEmpty())
        return path1;
    if (path1.isEmpty())
        return path2;
    if (StartsWithSeparator(path2))
        return path2;
    if (IsDirectorySeparator(path1.back()))
        return path1 + path2;
    return path1 + DirectorySeparatorChar + path2;
}

// Turns each group of five bytes into eight characters of five bits. The low five bits of each
// byte come first and the leftover high bits last, which is not the bit order of RFC 4648, so a
// standard Base32 decoder cannot read the result.
QString Path::ToBase32StringSuitableForDirName(const QByteArray& buff)
{
    QString result;
    result.reserve((buff.size() + 4) / 5 * 8);
    const auto byteAt = [&](qsizetype i) -> unsigned {
        // Bytes past the end read as zero, so a short last group still gives eight characters. The
        // cast keeps bytes above 0x7F from turning negative.
        return i < buff.size() ? static_cast<unsigned char>(buff[i]) : 0U;
    };
    const auto digit = [](unsigned value) { return s_Base32Char[value & 0x1FU]; };

    for (qsizetype i = 0; i < buff.size(); i += 5) {
        const unsigned b0 = byteAt(i);
        const unsigned b1 = byteAt(i + 1);
        const unsigned b2 = byteAt(i + 2);
        const unsigned b3 = byteAt(i + 3);
        const unsigned b4 = byteAt(i + 4);

        result += digit(b0);
        result += digit(b1);
        result += digit(b2);
        result += digit(b3);
        result += digit(b4);
        // The three top bits of every byte fill the last three characters.
        result += digit((b0 >> 5) | ((b3 & 0x60U) >> 2));
        result += digit((b1 >> 5) | ((b4 & 0x60U) >> 2));
        // Collects the top three bits of b2 and the top bit of b3 and b4, the only bits not yet
        // written. A single byte 0xFF gives the digit values 31, 0, 0, 0, 0, 7, 0, 0.
        unsigned last = b2 >> 5;
        if ((b3 & 0x80U) != 0)
            last |= 0x08U;
        if ((b4 & 0x80U) != 0)
            last |= 0x10U;
        result += digit(last);
    }
    return NotNull(result);
}

// Refuses ".." where it ends a segment, as in "../x" or "a..", but lets "a..b" through. The search
// moves on by one character so that overlapping dots are seen: in "..." the match at 0 passes and
// the one at 1 throws.
void Path::CheckSearchPattern(const QString& searchPattern)
{
    RequireNotNull(searchPattern, "searchPattern");
    for (qsizetype index = searchPattern.indexOf(QStringLiteral("..")); index >= 0;
         index = searchPattern.indexOf(QStringLiteral(".."), index + 1)) {
        const qsizetype after = index + 2;
        if (after == searchPattern.size() || IsDirectorySeparator(searchPattern[after]))
            throw ArgumentException(QStringLiteral("Arg_InvalidSearchPattern"));
    }
}

bool Path::HasIllegalCharacters(const QString& path, bool checkAdditional)
{
    // Two leading backslashes make the whole path illegal, whatever follows.
    if (path.startsWith(QStringLiteral("\\\\")))
        return true;
    return std::any_of(path.begin(), path.end(), [checkAdditional](QChar c) {
        const char16_t u = c.unicode();
        // checkAdditional also refuses the wildcards "?" and "*"; characters below 0x20 are
        // refused either way.
        return u == u'"' || u == u'<' || u == u'>' || u == u'|' || u < 0x20
            || (checkAdditional && (u == u'?' || u == u'*'));
    });
}

void Path::CheckInvalidPathChars(const QString& path, bool checkAdditional)
{
    RequireNotNull(path, "path");
    if (HasIllegalCharacters(path, checkAdditional))
        throw ArgumentException(QStringLiteral("Argument_InvalidPathChars"));
}

// Stricter than Combine: path2 must be neither empty nor rooted, so path1 is never discarded. An
// empty path1 is allowed and gives path2 alone.
QString Path::InternalCombine(const QString& path1, const QString& path2)
{
    RequireNotNull(path1, "path1");
    RequireNotNull(path2, "path2");
    if (path2.isEmpty())
        throw ArgumentException(QStringLiteral("Argument_PathEmpty"), QStringLiteral("path2"));
    CheckInvalidPathChars(path1);
    CheckInvalidPathChars(path2);
    if (StartsWithSeparator(path2))
        throw ArgumentException(QStringLiteral("Arg_Path2IsRooted"), QStringLiteral("path2"));
    return CombineNoChecks(path1, path2);
}

} // namespace Lumivast::Common::IO
