#pragma once

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Event.h"
#include "Lumivast.Common/System/Exception.h"
#include "Lumivast.ContentModel/Progress/ObservableProgress.h"

#include <QString>

#include <memory>
#include <utility>

namespace Lumivast::ContentModel::Progress::Internal {

//! Follows the `ProgressChanged` event of a progress object while holding both that object and
//! the handler's target weakly: neither side keeps the other alive. Once the target is gone,
//! the next change of the source detaches the subscription; once the source is gone, there is
//! nothing left to attach to or detach from. Attached on construction; detached by `Dispose` or
//! destruction. Not synchronised.
template <typename T, typename Target>
class WeakProgressEventSubscription
{
public:
    using Source = ObservableProgress<T>;
    using Handler = void (Target::*)(const Source& sender, const T& update);

    //! ArgumentNullException("source") without a source, ("targetEventHandler") without a
    //! handler.
    WeakProgressEventSubscription(const std::shared_ptr<Source>& source, std::weak_ptr<Target> target,
                                  Handler targetEventHandler)
        : _targetReference(std::move(target))
        , _sourceReference(source)
        , _eventHandlerMethodInfo(targetEventHandler)
    {
        if (!source)
            throw Common::System::ArgumentNullException(QStringLiteral("source"));
        if (!targetEventHandler)
            throw Common::System::ArgumentNullException(QStringLiteral("targetEventHandler"));
        Subscribe();
    }
    ~WeakProgressEventSubscription() { Unsubscribe(); }
    WeakProgressEventSubscription(const WeakProgressEventSubscription&) = delete;
    WeakProgressEventSubscription& operator=(const WeakProgressEventSubscription&) = delete;

    //! Attaches to the source if it is still alive; an Exception "Should not call _subscribed
    //! twice" when attached already.
    void Subscribe()
    {
        if (_subscribed)
            throw Common::System::Exception(QStringLiteral("Should not call _subscribed twice"));
        const auto source = _sourceReference.lock();
        if (!source)
            return;
        _ourEventHandler = source->ProgressChanged().Subscribe(
            [this](const Source& sender, const T& update) { OnSourceChanged(sender, update); });
        _subscribed = true;
    }

    //! Detaches from the source if attached and the source is still alive.
    void Unsubscribe() noexcept
    {
        if (!_subscribed)
            return;
        if (const auto source = _sourceReference.lock()) {
            try {
                source->ProgressChanged().Unsubscribe(_ourEventHandler);
            } catch (...) {
                // Only the copy of the handler list can fail; the handler then finds the
                // subscription detached and does nothing more.
            }
        }
        _subscribed = false;
    }
    void Dispose() noexcept { Unsubscribe(); }

    [[nodiscard]] bool IsSubscribed() const noexcept { return _subscribed; }

private:
    void OnSourceChanged(const Source& sender, const T& update)
    {
        if (!_subscribed)
            return;
        if (const auto target = _targetReference.lock())
            ((*target).*_eventHandlerMethodInfo)(sender, update);
        else
            Unsubscribe();
    }

    std::weak_ptr<Target> _targetReference;
    std::weak_ptr<Source> _sourceReference;
    Handler _eventHandlerMethodInfo;
    Common::System::EventToken _ourEventHandler;
    bool _subscribed = false;
};

} // namespace Lumivast::ContentModel::Progress::Internal
