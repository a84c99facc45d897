#pragma once

#include "Lumivast.Plugins.Localisation/Framework/LanguageBinder.h"
#include "Lumivast.Plugins.Localisation/IResourcesChanged.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Lumivast::Plugins::Localisation {

//! A language binder that tells its listeners when the registered text-provider builder has
//! reloaded the texts. It subscribes to the builder lazily, on the first read of its text
//! provider, so it can be made before the builder is registered. Thread-safe; destroy it on a
//! thread that does not reload texts at that moment.
class EventedLanguageBinder : public Framework::LanguageBinder, public IResourcesChanged
{
public:
    EventedLanguageBinder(QString namespaceName, QString typeName);
    //! As above, with `eventHandler` subscribed to `ResourcesChanged`.
    EventedLanguageBinder(ResourcesChangedEventHandler eventHandler, QString namespaceName, QString typeName);
    EventedLanguageBinder(const EventedLanguageBinder&) = delete;
    EventedLanguageBinder& operator=(const EventedLanguageBinder&) = delete;

    //! The binder of the general texts: made on first use for the general namespace of that
    //! moment and "Translations", unless one was set.
    [[nodiscard]] static std::shared_ptr<EventedLanguageBinder> Default();
    static void SetDefault(std::shared_ptr<EventedLanguageBinder> binder);

    [[nodiscard]] ResourcesChangedEvent& ResourcesChanged() override { return _resourcesChanged; }

    //! On the first read only, subscribes to the registered text-provider builder when it tells
    //! of reloads; then the base binder's provider.
    [[nodiscard]] std::shared_ptr<Framework::ITextProvider> TextProvider() const override;

    //! Raises this binder's `ResourcesChanged` with the same sender.
    void TextProviderResourcesChanged(IResourcesChanged* sender);

private:
    ResourcesChangedEvent _resourcesChanged;
    mutable std::atomic<bool> _hasBoundToEvent{false};
    mutable std::mutex _subscriptionLock;
    mutable Common::System::EventSubscription _builderSubscription;
};

} // namespace Lumivast::Plugins::Localisation
