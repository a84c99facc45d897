#pragma once

#include <QString>

namespace Lumivast::Common::Types::PathInfo {

//! Maps a path name (see PathName) to a folder. Implementations are immutable after construction
//! and may be read from any thread.
class IPathLookup
{
public:
    virtual ~IPathLookup() = default;

    //! The folder of `name`; an unknown name throws.
    [[nodiscard]] virtual QString NamedPath(const QString& name) const = 0;

protected:
    IPathLookup() = default;
    IPathLookup(const IPathLookup&) = default;
    IPathLookup& operator=(const IPathLookup&) = default;
};

} // namespace Lumivast::Common::Types::PathInfo
