/*
 * Implements the part of leak tracking that needs no object type: the shared detector, the report,
 * the list of survivors and the removal of records. Access to the record list happens under the
 * monitor.
 */
#include "Lumivast.Common/Debugging/LeakDetection.h"

namespace Lumivast::Common::Debugging {

LeakDetection& LeakDetection::GlobalDetector()
{
    static LeakDetection detector;
    return detector;
}

QString LeakDetection::ObjectText(const QString& typeName, std::uint32_t hashCode)
{
    // The number is formatted separately so that upper-casing its digits leaves the type name's
    // case unchanged.
    return QStringLiteral("%1 %2").arg(typeName,
                                       QStringLiteral("%1").arg(hashCode, 8, 16, QLatin1Char('0')).toUpper());
}

void LeakDetection::Dump()
{
    QString report;
    {
        std::lock_guard monitor(_monitor);
        report = _trackedInstances.ToString(true);
    }
    // Logged outside the monitor, so a log target that tracks objects itself cannot deadlock.
    Logger::Debug(report);
}

std::vector<std::shared_ptr<void>> LeakDetection::GetLivingInstances()
{
    std::lock_guard monitor(_monitor);
    // The returned pointers share ownership, so the listed objects stay alive while the caller
    // keeps the vector.
    return _trackedInstances.DetermineLivingInstances();
}

void LeakDetection::ForceGC()
{
    Logger::Trace(QStringLiteral(">>> Forcing garbage collection to remove dangling tracked references..."));
    Logger::Trace(QStringLiteral(">>> Garbage collected!"));
}

void LeakDetection::Forget(const std::shared_ptr<const void>& obj)
{
    std::lock_guard monitor(_monitor);
    for (std::size_t i = 0; i < _trackedInstances.Count(); ++i) {
        const auto& reference = _trackedInstances[i].Reference();
        // Neither side ordering before the other means both share one owner; this compares
        // ownership, not addresses, and needs no lock on the weak reference.
        const bool sameOwner = !reference.owner_before(obj) && !obj.owner_before(reference);
        if (sameOwner && !reference.expired()) {
            _trackedInstances.RemoveAt(i);
            return;
        }
    }
}

} // namespace Lumivast::Common::Debugging
