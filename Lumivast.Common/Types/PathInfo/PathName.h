#pragma once

#include <QString>
#include <QStringList>

namespace Lumivast::Common::Types::PathInfo {

//! The names of the three standard folders of an IPathLookup.
class PathName
{
public:
    PathName() = delete;

    static inline const QString ApplicationData = QStringLiteral("appdata");
    static inline const QString UserDocuments = QStringLiteral("user");
    static inline const QString Caches = QStringLiteral("caches");

    //! ApplicationData, UserDocuments and Caches, in this order.
    [[nodiscard]] static QStringList All();
};

} // namespace Lumivast::Common::Types::PathInfo
