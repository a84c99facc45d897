#pragma once

#include "Lumivast.Common/System/DateTime.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace Lumivast::Common::Types::Convert {

//! Conversions of outside text that never fail: a text that does not convert gives the
//! fallback (or nothing). Numbers are read the culture-independent way with every number part
//! allowed: white space, a sign before or after, parentheses, groups, a decimal point, an
//! exponent and the generic currency sign.
class CarefullyConvertTo
{
public:
    CarefullyConvertTo() = delete;

    //! The schemes HttpUri accepts.
    static const QStringList HttpSchemes;

    //! "true" or "false" in any letter case, white space around it allowed; else `fallback`.
    [[nodiscard]] static bool Boolean(const QString& input, bool fallback);
    [[nodiscard]] static double Double(const QString& input, double fallback);
    //! A 32-bit integer; "1e3" and "12.00" convert, "12.5" does not.
    [[nodiscard]] static int Int(const QString& input, int fallback);
    //! ISO 8601 or a date or date-time form of the current locale; else nothing.
    [[nodiscard]] static std::optional<System::DateTime> DateTime(const QString& input);
    //! "http" or "https", letter case ignored.
    [[nodiscard]] static bool IsHttpScheme(const QString& scheme);
    //! The absolute http or https address in `input`; nothing for relative references, other
    //! schemes and text that is no address.
    [[nodiscard]] static std::optional<QUrl> HttpUri(const QString& input);
};

} // namespace Lumivast::Common::Types::Convert
