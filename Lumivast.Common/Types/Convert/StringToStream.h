#pragma once

#include <QBuffer>
#include <QString>

#include <memory>

namespace Lumivast::Common::Types::Convert {

//! Text as an in-memory stream.
class StringToStream
{
public:
    StringToStream() = delete;

    //! A new buffer holding `str` as UTF-8 without byte-order mark, open for reading and
    //! writing at position 0; it belongs to the caller. Throws ArgumentNullException("str")
    //! for a null text.
    [[nodiscard]] static std::unique_ptr<QBuffer> ToStream(const QString& str);
};

} // namespace Lumivast::Common::Types::Convert
