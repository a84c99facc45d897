/*
 * Passes reload notices from the text-provider builder on to this binder's own listeners, and
 * keeps one default binder for the process. The base GetText calls the virtual TextProvider, so
 * the first text lookup also makes the subscription; until then listeners hear nothing from the
 * builder. The builder must be registered before that first lookup, since no later one tries
 * again.
 */
#include "Lumivast.Plugins.Localisation/EventedLanguageBinder.h"

#include "Lumivast.Plugins.Localisation/Framework/ITextProviderBuilder.h"
#include "Lumivast.Plugins.Localisation/Framework/ServiceContainer.h"
#include "Lumivast.Plugins.Localisation/Localisation.h"

namespace Lumivast::Plugins::Localisation {

namespace {

struct DefaultSlot
{
    // Guards the pointer in the slot, not the binder it points to.
    std::mutex lock;
    std::shared_ptr<EventedLanguageBinder> binder;
};

DefaultSlot& Slot()
{
    static DefaultSlot slot;
    return slot;
}

} // namespace

EventedLanguageBinder::EventedLanguageBinder(QString namespaceName, QString typeName)
    : LanguageBinder(std::move(namespaceName), std::move(typeName))
{
}

EventedLanguageBinder::EventedLanguageBinder(ResourcesChangedEventHandler eventHandler, QString namespaceName,
                                             QString typeName)
    : EventedLanguageBinder(std::move(namespaceName), std::move(typeName))
{
    (void)_resourcesChanged.Subscribe(std::move(eventHandler));
}

std::shared_ptr<EventedLanguageBinder> EventedLanguageBinder::Default()
{
    auto& slot = Slot();
    std::lock_guard guard(slot.lock);
    // Also true after SetDefault(nullptr), so the next call makes a new binder.
    if (!slot.binder)
        slot.binder = std::make_shared<EventedLanguageBinder>(Localisation::GeneralNamespace(),
                                                              Localisation::GeneralTranslations);
    // The caller gets its own shared_ptr, so its binder outlives a later SetDefault.
    return slot.binder;
}

void EventedLanguageBinder::SetDefault(std::shared_ptr<EventedLanguageBinder> binder)
{
    auto& slot = Slot();
    std::lock_guard guard(slot.lock);
    slot.binder = std::move(binder);
}

std::shared_ptr<Framework::ITextProvider> EventedLanguageBinder::TextProvider() const
{
    // The exchange lets exactly one thread in; others go on to the provider without waiting for
    // the subscription.
    if (!_hasBoundToEvent.exchange(true)) {
        const auto builder = Framework::ServiceContainer::TryResolve<Framework::ITextProviderBuilder>();
        if (const auto notifying = std::dynamic_pointer_cast<IResourcesChanged>(builder)) {
            auto* self = const_cast<EventedLanguageBinder*>(this);
            // The handler holds a bare pointer to this binder, so the subscription is kept as a
            // member. Being declared last, it is destroyed before the event that the handler
            // raises.
            auto subscription = notifying->ResourcesChanged().SubscribeScoped(
                [self](IResourcesChanged* sender) { self->TextProviderResourcesChanged(sender); });
            std::lock_guard guard(_subscriptionLock);
            _builderSubscription = std::move(subscription);
        }
    }
    return LanguageBinder::TextProvider();
}

void EventedLanguageBinder::TextProviderResourcesChanged(IResourcesChanged* sender)
{
    _resourcesChanged.Raise(sender);
}

} // namespace Lumivast::Plugins::Localisation
