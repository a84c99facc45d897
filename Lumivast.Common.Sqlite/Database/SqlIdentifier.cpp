/*
 * Writes names as double-quoted SQL identifiers and tests names against a narrow ASCII pattern;
 * the two are independent, and Quote accepts names that IsPlain rejects.
 */
#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"

namespace Lumivast::Common::Sqlite::Database {

QString SqlIdentifier::Quote(QStringView identifier)
{
    QString quoted;
    quoted.reserve(identifier.size() + 2);
    quoted += QLatin1Char('"');
    for (const QChar c : identifier) {
        // Without the doubling an embedded quote would end the name early; a"b becomes "a""b".
        if (c == QLatin1Char('"'))
            quoted += QLatin1Char('"');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted;
}

bool SqlIdentifier::IsPlain(QStringView identifier)
{
    if (identifier.isEmpty())
        return false;
    for (qsizetype i = 0; i < identifier.size(); ++i) {
        const char16_t c = identifier[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        // A digit counts only after the first position: t1 passes, 1t does not.
        if (!(letter || (i > 0 && digit)))
            return false;
    }
    return true;
}

} // namespace Lumivast::Common::Sqlite::Database
