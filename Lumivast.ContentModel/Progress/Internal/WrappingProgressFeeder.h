#pragma once

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.ContentModel/Progress/ICompletableProgressUpdate.h"
#include "Lumivast.ContentModel/Progress/Internal/AggregatedProgressFeeder.h"
#include "Lumivast.ContentModel/Progress/Internal/WeakProgressEventSubscription.h"
#include "Lumivast.ContentModel/Progress/ObservableProgress.h"

#include <QString>

#include <concepts>
#include <memory>
#include <utility>

namespace Lumivast::ContentModel::Progress::Internal {

//! An input that follows an existing progress object: every value the object reports counts as
//! this input's latest update. The object is followed weakly (see WeakProgressEventSubscription)
//! until the feeder is disposed or destroyed. Values must be completable updates.
template <typename T>
    requires std::convertible_to<T, std::shared_ptr<ICompletableProgressUpdate>>
class WrappingProgressFeeder : public AggregatedProgressFeeder
{
    struct Key
    {
    };

public:
    //! The feeder's checks, then ArgumentNullException("progressReporter") without a reporter.
    [[nodiscard]] static std::shared_ptr<WrappingProgressFeeder> Create(
        std::weak_ptr<AggregatedProgressUpdate> progressUpdate, std::shared_ptr<ObservableProgress<T>> progressReporter,
        float weight)
    {
        auto feeder = std::make_shared<WrappingProgressFeeder>(Key{}, std::move(progressUpdate), progressReporter, weight);
        feeder->_subscription = std::make_unique<Subscription>(progressReporter, std::weak_ptr(feeder),
                                                               &WrappingProgressFeeder::OnProgressChanged);
        return feeder;
    }

    WrappingProgressFeeder(Key, std::weak_ptr<AggregatedProgressUpdate> progressUpdate,
                           const std::shared_ptr<ObservableProgress<T>>& progressReporter, float weight)
        : AggregatedProgressFeeder(std::move(progressUpdate), weight)
    {
        if (!progressReporter)
            throw Common::System::ArgumentNullException(QStringLiteral("progressReporter"));
    }
    ~WrappingProgressFeeder() override { Dispose(); }

    //! Stops following the progress object.
    void Dispose() noexcept { _subscription.reset(); }

private:
    using Subscription = WeakProgressEventSubscription<T, WrappingProgressFeeder>;

    void OnProgressChanged(const ObservableProgress<T>&, const T& update) { Report(update); }

    std::unique_ptr<Subscription> _subscription;
};

} // namespace Lumivast::ContentModel::Progress::Internal
