#pragma once

#include <QString>

namespace Lumivast::Common::IO {

//! The system's own path utility: "/" separates directories, the backslash is the alternative
//! separator, and there are no drive letters. Stateless; safe from any thread.
class Path
{
public:
    Path() = delete;

    static constexpr QChar DirectorySeparatorChar = QLatin1Char('/');
    static constexpr QChar AltDirectorySeparatorChar = QLatin1Char('\\');

    //! Null for a null path; otherwise the part after the last "/" or backslash, or the whole
    //! path when it has neither. Throws ArgumentException for a path with invalid characters.
    [[nodiscard]] static QString GetFileName(const QString& path);
};

} // namespace Lumivast::Common::IO
