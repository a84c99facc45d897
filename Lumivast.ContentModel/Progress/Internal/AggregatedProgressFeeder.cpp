/*
 * Keeps the latest update of one weighted input and has the aggregate recompute when a new one
 * arrives. A report made after the aggregate is gone is stored but goes no further.
 */
#include "Lumivast.ContentModel/Progress/Internal/AggregatedProgressFeeder.h"

#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.ContentModel/Progress/AggregatedProgressUpdate.h"

#include <utility>

namespace Lumivast::ContentModel::Progress::Internal {

AggregatedProgressFeeder::AggregatedProgressFeeder(std::weak_ptr<AggregatedProgressUpdate> progressUpdate, float weight)
    : _progressUpdate(std::move(progressUpdate))
    , _weight(weight)
{
    if (_progressUpdate.expired())
        throw Common::System::ArgumentNullException(QStringLiteral("progressUpdate"));
    Common::SimpleContracts::Requires<Common::System::ArgumentException>(
        weight > 0, QStringLiteral("The weight has to be greater than null"));
}

double AggregatedProgressFeeder::Completion() const
{
    // A missing update, before the first report or after a null one, counts as 0.
    return _latestUpdate ? _latestUpdate->Completion() : 0.0;
}

bool AggregatedProgressFeeder::Complete() const
{
    return _latestUpdate ? _latestUpdate->Complete() : false;
}

void AggregatedProgressFeeder::Report(const CompletableUpdate& value)
{
    // Stored before the aggregate is called, because its recomputation reads Completion and
    // Complete back from this feeder.
    _latestUpdate = value;
    if (const auto aggregate = _progressUpdate.lock())
        aggregate->Report(*this);
}

} // namespace Lumivast::ContentModel::Progress::Internal
