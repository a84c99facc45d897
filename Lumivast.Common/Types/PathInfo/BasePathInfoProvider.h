#pragma once

#include "Lumivast.Common/Types/PathInfo/IPathInfoProvider.h"
#include "Lumivast.Common/Types/PathInfo/IPathLookup.h"

#include <QString>

#include <memory>

namespace Lumivast::Common::Types::PathInfo {

//! The standard folders read from an IPathLookup, which must answer every name of PathName::All
//! with a folder; the constructor checks that. Immutable; safe from any thread as long as the
//! lookup is.
class BasePathInfoProvider : public IPathInfoProvider, public IPathLookup
{
public:
    //! Throws ArgumentNullException ("lookup") for null, and ArgumentException when the lookup
    //! fails for a standard name (the failure as inner exception) or answers it with null.
    explicit BasePathInfoProvider(std::shared_ptr<const IPathLookup> lookup);
    //! Over a PathLookup of the three folders under "appdata", "user" and "caches".
    BasePathInfoProvider(const QString& applicationDataPath, const QString& userDocumentsPath,
                         const QString& cachesPath);

    [[nodiscard]] QString ApplicationDataPath() const override;
    [[nodiscard]] QString UserDocumentsPath() const override;
    [[nodiscard]] QString CachesPath() const override;
    //! Asks the lookup.
    [[nodiscard]] QString NamedPath(const QString& name) const override;

private:
    std::shared_ptr<const IPathLookup> _lookup;
};

} // namespace Lumivast::Common::Types::PathInfo
