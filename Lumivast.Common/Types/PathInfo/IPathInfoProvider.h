#pragma once

#include <QString>

namespace Lumivast::Common::Types::PathInfo {

//! The three standard folders of the application. Implementations are immutable after
//! construction and may be read from any thread.
class IPathInfoProvider
{
public:
    virtual ~IPathInfoProvider() = default;

    [[nodiscard]] virtual QString ApplicationDataPath() const = 0;
    [[nodiscard]] virtual QString UserDocumentsPath() const = 0;
    [[nodiscard]] virtual QString CachesPath() const = 0;

protected:
    IPathInfoProvider() = default;
    IPathInfoProvider(const IPathInfoProvider&) = default;
    IPathInfoProvider& operator=(const IPathInfoProvider&) = default;
};

} // namespace Lumivast::Common::Types::PathInfo
