#include "Lumivast.Common/Types/Convert/CarefullyConvertTo.h"

#include "Lumivast.Common/Types/detail/TolerantParsing.h"

namespace Lumivast::Common::Types::Convert {

const QStringList CarefullyConvertTo::HttpSchemes{QStringLiteral("http"), QStringLiteral("https")};

bool CarefullyConvertTo::Boolean(const QString& input, bool fallback)
{
    return detail::ParseBoolean(input).value_or(fallback);
}

double CarefullyConvertTo::Double(const QString& input, double fallback)
{
    return detail::ParseDoubleAny(input).value_or(fallback);
}

int CarefullyConvertTo::Int(const QString& input, int fallback)
{
    return detail::ParseInt32Any(input).value_or(fallback);
}

std::optional<System::DateTime> CarefullyConvertTo::DateTime(const QString& input)
{
    return detail::ParseDateTimeLenient(input);
}

bool CarefullyConvertTo::IsHttpScheme(const QString& scheme)
{
    for (const QString& candidate : HttpSchemes) {
        if (scheme.compare(candidate, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

std::optional<QUrl> CarefullyConvertTo::HttpUri(const QString& input)
{
    if (input.isNull()) {
        return std::nullopt;
    }
    // Tolerant, as address parsers usually are: a space or a stray "%" in the path is escaped
    // instead of failing the whole address. A malformed host still fails.
    const QUrl url(input.trimmed(), QUrl::TolerantMode);
    // An http address without a host is no absolute address.
    if (!url.isValid() || url.isRelative() || !IsHttpScheme(url.scheme()) || url.host().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

} // namespace Lumivast::Common::Types::Convert
