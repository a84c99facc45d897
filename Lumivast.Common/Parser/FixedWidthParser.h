#pragma once

#include "Lumivast.Common/Parser/FixedWidthSequence.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Lumivast::Common::Parser {

//! Reads text records whose fields stand at fixed character positions into objects of a record
//! type `T`, whose fields FixedWidthFields<T> lists. Stateless.
class FixedWidthParser
{
public:
    FixedWidthParser() = delete;

    //! The records of a text file (UTF-8), whose lines are all read at once. A null, empty or
    //! blank path fails with ArgumentNullException("path") before the file is touched; a missing
    //! file with FileNotFoundException, an unreadable one with IOException.
    template <typename T>
    [[nodiscard]] static FixedWidthSequence<T> ParseFile(const QString& path)
    {
        return ParseStringArray<T>(ReadAllLines(path));
    }

    //! The records of `lines`, parsed lazily.
    template <typename T>
    [[nodiscard]] static FixedWidthSequence<T> ParseStringArray(std::optional<QStringList> lines)
    {
        return FixedWidthSequence<T>(std::move(lines));
    }

private:
    // The lines of the file without their line ends (CR LF, LF or CR); a final line end does not
    // start another line.
    [[nodiscard]] static QStringList ReadAllLines(const QString& path);
};

} // namespace Lumivast::Common::Parser
