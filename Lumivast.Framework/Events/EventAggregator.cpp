/*
 * Delivers one published event by walking a snapshot of its subscribers, so no registry lock is
 * held while handlers run.
 */
#include "Lumivast.Framework/Events/EventAggregator.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/System/Exception.h"
#include "Lumivast.Common/System/TypeName.h"

namespace Lumivast::Framework::Events {

void EventAggregator::Deliver(std::type_index event, const void* payload, const std::type_info& eventType) const
{
    for (const auto& subscriber : _registry->Snapshot(event)) {
        // The snapshot may still list a subscriber removed since it was taken, for instance by an
        // earlier handler.
        if (!subscriber->Active.load())
            continue;
        // The try sits inside the loop so that one failure does not end the delivery.
        try {
            subscriber->Handler(payload);
        } catch (...) {
            Common::Debugging::Logger::Error(QStringLiteral("A subscriber of %1 failed: %2")
                                                 .arg(Common::System::FullTypeName(eventType),
                                                      Common::System::ExceptionFullText(std::current_exception())));
        }
    }
}

} // namespace Lumivast::Framework::Events
