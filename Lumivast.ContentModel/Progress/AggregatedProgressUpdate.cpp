/*
 * Creates weighted inputs and folds their latest values into one completion whenever one of them
 * reports. The aggregate owns its feeders while they refer back weakly, which avoids an ownership
 * cycle.
 */
#include "Lumivast.ContentModel/Progress/AggregatedProgressUpdate.h"

#include <QString>

namespace Lumivast::ContentModel::Progress {

IAggregatedProgressUpdate::Sink AggregatedProgressUpdate::AddProgress(float weight)
{
    auto feeder = std::make_shared<Internal::AggregatedProgressFeeder>(Self(), weight);
    _feeders.push_back(feeder);
    return feeder;
}

void AggregatedProgressUpdate::Report(const Internal::AggregatedProgressFeeder& feeder)
{
    (void)feeder;
    double weights = 0.0;
    double weighted = 0.0;
    std::int32_t completed = 0;
    for (const auto& input : _feeders) {
        const double weight = input->Weight();
        weights += weight;
        weighted += weight * input->Completion();
        if (input->Complete())
            ++completed;
    }
    // Dividing by the weight sum allows weights of any scale: weights 1 and 3 at completions 1.0
    // and 0.5 give 2.5 / 4 = 0.625. Without inputs the sum is 0 and so is the result.
    _completion = weights > 0.0 ? weighted / weights : 0.0;
    _completedStepsCount = completed;
    _progressChanged.Raise(*this, *this);
}

std::weak_ptr<AggregatedProgressUpdate> AggregatedProgressUpdate::Self()
{
    std::weak_ptr<AggregatedProgressUpdate> self = weak_from_this();
    if (self.expired())
        throw Common::System::InvalidOperationException(
            QStringLiteral("An aggregated progress must be held by a std::shared_ptr to take inputs."));
    return self;
}

} // namespace Lumivast::ContentModel::Progress
