/*
 * Turns bytes into upper-case hexadecimal text; the QByteArray overload views its buffer as a span
 * and leaves the conversion to the span overload.
 */
#include "Lumivast.Common/Strings/HexFormat.h"

namespace Lumivast::Common::Strings {

QString HexFormat::StringFromBytes(std::span<const std::uint8_t> bytes)
{
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    QString text;
    text.reserve(qsizetype(bytes.size() * 2));
    for (const std::uint8_t byte : bytes) {
        // The high half goes first, so 0x1B gives "1B".
        text.append(QChar(digits[byte >> 4]));
        text.append(QChar(digits[byte & 0x0F]));
    }
    return text;
}

QString HexFormat::StringFromBytes(const QByteArray& bytes)
{
    return StringFromBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
}

} // namespace Lumivast::Common::Strings
