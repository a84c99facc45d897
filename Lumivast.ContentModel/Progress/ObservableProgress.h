#pragma once

#include "Lumivast.Common/System/Event.h"
#include "Lumivast.ContentModel/Progress/IProgress.h"

namespace Lumivast::ContentModel::Progress {

//! A sink that tells its `ProgressChanged` subscribers every value reported to it, with itself
//! as sender, synchronously on the reporting thread. This is the progress object an aggregate
//! can follow; hold it in a std::shared_ptr to let others follow it weakly.
template <typename T>
class ObservableProgress : public IProgress<T>
{
public:
    using ChangedEvent = Common::System::Event<const ObservableProgress&, const T&>;

    [[nodiscard]] ChangedEvent& ProgressChanged() noexcept { return _progressChanged; }

    void Report(const T& value) override { _progressChanged.Raise(*this, value); }

private:
    ChangedEvent _progressChanged;
};

} // namespace Lumivast::ContentModel::Progress
