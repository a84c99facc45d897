#pragma once

#include <QString>

#include <cstdint>

namespace Lumivast::Common::Parser::detail {

//! `input` with "." inserted before its last `places` characters. ArgumentOutOfRangeException
//! ("startIndex") when the text is shorter than that.
[[nodiscard]] QString InsertDecimalPoint(const QString& input, std::int32_t places);

} // namespace Lumivast::Common::Parser::detail
