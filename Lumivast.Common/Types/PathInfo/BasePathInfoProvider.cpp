/*
 * Checks once, at construction, that a lookup answers the standard names, then serves each folder
 * getter by forwarding through NamedPath. Paths aren't cached, so each call reaches the lookup
 * again.
 */
#include "Lumivast.Common/Types/PathInfo/BasePathInfoProvider.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Types/PathInfo/PathLookup.h"
#include "Lumivast.Common/Types/PathInfo/PathName.h"

#include <QHash>

namespace Lumivast::Common::Types::PathInfo {

using System::ArgumentException;

BasePathInfoProvider::BasePathInfoProvider(std::shared_ptr<const IPathLookup> lookup)
    : _lookup(std::move(lookup))
{
    // Tests the member, because the parameter has been moved from and is null by now.
    if (!_lookup)
        throw System::ArgumentNullException(QStringLiteral("lookup"));
    for (const QString& name : PathName::All()) {
        QString path;
        try {
            path = _lookup->NamedPath(name);
        } catch (...) {
            throw ArgumentException(
                QStringLiteral("The given IPathLookup instance contains no named path for key %1")
                    .arg(name),
                std::current_exception());
        }
        // Only null is refused; an empty but non-null string passes as a folder.
        if (path.isNull())
            throw ArgumentException(QStringLiteral("The named path %1 is null").arg(name));
    }
}

// The PathLookup is built first, so a null folder fails in its constructor, with its message,
// before the checks above run.
BasePathInfoProvider::BasePathInfoProvider(const QString& applicationDataPath,
                                           const QString& userDocumentsPath,
                                           const QString& cachesPath)
    : BasePathInfoProvider(std::make_shared<const PathLookup>(QHash<QString, QString>{
        {PathName::ApplicationData, applicationDataPath},
        {PathName::UserDocuments, userDocumentsPath},
        {PathName::Caches, cachesPath}}))
{
}

QString BasePathInfoProvider::ApplicationDataPath() const
{
    return NamedPath(PathName::ApplicationData);
}

QString BasePathInfoProvider::UserDocumentsPath() const
{
    return NamedPath(PathName::UserDocuments);
}

QString BasePathInfoProvider::CachesPath() const
{
    return NamedPath(PathName::Caches);
}

// Names beyond the standard ones are passed on too, and the lookup's exceptions reach the caller
// unwrapped.
QString BasePathInfoProvider::NamedPath(const QString& name) const
{
    return _lookup->NamedPath(name);
}

} // namespace Lumivast::Common::Types::PathInfo
