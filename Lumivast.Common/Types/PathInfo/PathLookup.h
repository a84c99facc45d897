#pragma once

#include "Lumivast.Common/Types/PathInfo/IPathLookup.h"

#include <QHash>
#include <QString>

namespace Lumivast::Common::Types::PathInfo {

//! An IPathLookup over a fixed map from path name to folder. Immutable; safe from any thread.
class PathLookup : public IPathLookup
{
public:
    //! Every name must have a non-null folder, else ArgumentException
    //! "The value for named path {0} is null".
    explicit PathLookup(QHash<QString, QString> paths);

    //! The folder of `name`; a name not in the map throws KeyNotFoundException.
    [[nodiscard]] QString NamedPath(const QString& name) const override;

private:
    QHash<QString, QString> _paths;
};

} // namespace Lumivast::Common::Types::PathInfo
