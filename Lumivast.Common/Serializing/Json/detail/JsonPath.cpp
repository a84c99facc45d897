/*
 * Follows the parents up to the root, then writes the steps in reverse, root first, after "$".
 */
#include "Lumivast.Common/Serializing/Json/detail/JsonPath.h"

#include <vector>

namespace Lumivast::Common::Serializing::Json::detail {

QString JsonPath::ToString() const
{
    std::vector<const JsonPath*> chain;
    for (const JsonPath* node = this; node->_parent; node = node->_parent)
        chain.push_back(node);
    QString text = QStringLiteral("$");
    for (auto node = chain.rbegin(); node != chain.rend(); ++node) {
        // Only array elements have an index of zero or more; key nodes keep the default -1.
        if ((*node)->_index >= 0)
            text += QLatin1Char('[') + QString::number((*node)->_index) + QLatin1Char(']');
        else
            text += QLatin1Char('.') + (*node)->_key.toString();
    }
    return text;
}

} // namespace Lumivast::Common::Serializing::Json::detail
