#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>

namespace Lumivast::Common::Strings {

//! Hexadecimal text of bytes.
class HexFormat
{
public:
    HexFormat() = delete;

    //! Each byte in order as two upper-case hexadecimal digits, no separators (0A1BFF).
    [[nodiscard]] static QString StringFromBytes(std::span<const std::uint8_t> bytes);
    [[nodiscard]] static QString StringFromBytes(const QByteArray& bytes);
};

} // namespace Lumivast::Common::Strings
