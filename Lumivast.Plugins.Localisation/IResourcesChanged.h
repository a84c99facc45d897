#pragma once

#include "Lumivast.Common/System/Event.h"

#include <functional>

namespace Lumivast::Plugins::Localisation {

class IResourcesChanged;

//! Told that `sender` has reloaded its texts.
using ResourcesChangedEventHandler = std::function<void(IResourcesChanged* sender)>;

//! An object that tells when its texts have been reloaded. Handlers may be added and removed
//! from any thread; they run on the thread that reloads.
class IResourcesChanged
{
public:
    using ResourcesChangedEvent = Common::System::Event<IResourcesChanged*>;

    virtual ~IResourcesChanged() = default;

    [[nodiscard]] virtual ResourcesChangedEvent& ResourcesChanged() = 0;

protected:
    IResourcesChanged() = default;
    IResourcesChanged(const IResourcesChanged&) = default;
    IResourcesChanged& operator=(const IResourcesChanged&) = default;
};

} // namespace Lumivast::Plugins::Localisation
