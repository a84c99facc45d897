#include "Lumivast.Common/Validation.h"

#include <QRegularExpression>

namespace Lumivast::Common {

bool Validation::IsValidEmailAddress(const QString& address)
{
    if (address.trimmed().isEmpty()) {
        return false;
    }
    // \w is any Unicode letter, digit or connector, as in the pattern's home dialect.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\w+([-+.']\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(address).hasMatch();
}

} // namespace Lumivast::Common
