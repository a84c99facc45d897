/*
 * Remembers which keys were present and which held null; the last mark for a key decides, until
 * Clear.
 */
#include "Lumivast.Common/Serializing/Json/JsonPresence.h"

namespace Lumivast::Common::Serializing::Json {

void JsonPresence::MarkPresent(const QString& key, bool isNull)
{
    _present.insert(key);
    if (isNull)
        _null.insert(key);
    else
        _null.remove(key);
}

void JsonPresence::Clear()
{
    _present.clear();
    _null.clear();
}

} // namespace Lumivast::Common::Serializing::Json
