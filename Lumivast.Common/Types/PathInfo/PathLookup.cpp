/*
 * Keeps a private map of folders and refuses null values at construction, so NamedPath never
 * returns null.
 */
#include "Lumivast.Common/Types/PathInfo/PathLookup.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::Common::Types::PathInfo {

PathLookup::PathLookup(QHash<QString, QString> paths)
    : _paths(std::move(paths))
{
    for (auto it = _paths.cbegin(); it != _paths.cend(); ++it) {
        if (it.value().isNull()) {
            throw System::ArgumentException(
                QStringLiteral("The value for named path %1 is null").arg(it.key()));
        }
    }
}

QString PathLookup::NamedPath(const QString& name) const
{
    // An iterator tells a missing name from a stored one; value() would turn an unknown name into
    // a null string.
    const auto it = _paths.constFind(name);
    if (it == _paths.cend()) {
        throw System::KeyNotFoundException(
            QStringLiteral("The given key '%1' was not present in the dictionary.").arg(name));
    }
    return it.value();
}

} // namespace Lumivast::Common::Types::PathInfo
