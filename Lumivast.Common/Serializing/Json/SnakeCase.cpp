/*
 * Builds JSON keys in one pass over the name, looking one character back and one ahead to decide
 * where a word starts.
 */
#include "Lumivast.Common/Serializing/Json/SnakeCase.h"

namespace Lumivast::Common::Serializing::Json {

QString ToSnakeCase(QStringView name)
{
    QString result;
    result.reserve(name.size() + name.size() / 3);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (!c.isUpper()) {
            result += c;
            continue;
        }
        if (i > 0 && !result.endsWith(QLatin1Char('_'))) {
            const QChar previous = name[i - 1];
            const bool nextIsLower = i + 1 < name.size() && name[i + 1].isLower();
            // In "PDFPath" the second "P" follows a capital and precedes "a", so it starts a word;
            // "D" and "F" do not.
            if (previous.isLower() || previous.isDigit() || (previous.isUpper() && nextIsLower))
                result += QLatin1Char('_');
        }
        result += c.toLower();
    }
    return result;
}

QString DefaultJsonKey(QStringView memberName)
{
    if (memberName == u"Id")
        return memberName.toString();
    return ToSnakeCase(memberName);
}

} // namespace Lumivast::Common::Serializing::Json
