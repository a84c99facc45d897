#pragma once

#include "Lumivast.ContentModel/Progress/IProgress.h"

#include "Lumivast.Common/System/ArgumentException.h"

#include <QString>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Lumivast::ContentModel::Progress {

//! A sink that hands every value to a list of sinks, in list order. The list only grows (through
//! `Combine`); a report and an append exclude each other, so a report never sees a half-appended
//! list. The lock is re-entrant: a sink may combine into the multiplexer that is reporting to it.
//! A sink that throws stops the report there; later sinks miss that value.
template <typename T>
class MultiplexingProgress : public IProgress<T>
{
public:
    using Sink = std::shared_ptr<IProgress<T>>;

    //! Copies `progresses`; a null entry is an ArgumentNullException("progresses").
    explicit MultiplexingProgress(std::vector<Sink> progresses)
        : _progresses(Checked(std::move(progresses)))
    {
    }
    MultiplexingProgress(std::initializer_list<Sink> progresses)
        : MultiplexingProgress(std::vector<Sink>(progresses))
    {
    }

    void Report(const T& value) override
    {
        std::lock_guard guard(_lock);
        // By index: a sink may append to this list while it is being reported to.
        for (std::size_t i = 0; i < _progresses.size(); ++i) {
            const Sink progress = _progresses[i];
            progress->Report(value);
        }
    }

    //! One sink for both: either one when the other is null, the multiplexer among them with the
    //! other appended (under its lock; `baseProgress` first if both are multiplexers), else a new
    //! multiplexer over the two, `baseProgress` first.
    [[nodiscard]] static Sink Combine(Sink baseProgress, Sink additionalProgress)
    {
        if (!baseProgress)
            return additionalProgress;
        if (!additionalProgress)
            return baseProgress;
        if (auto multiplexer = std::dynamic_pointer_cast<MultiplexingProgress>(baseProgress)) {
            multiplexer->Append(std::move(additionalProgress));
            return baseProgress;
        }
        if (auto multiplexer =
                std::dynamic_pointer_cast<MultiplexingProgress>(additionalProgress)) {
            multiplexer->Append(std::move(baseProgress));
            return additionalProgress;
        }
        return std::make_shared<MultiplexingProgress>(
            std::vector<Sink>{std::move(baseProgress), std::move(additionalProgress)});
    }

private:
    static std::vector<Sink> Checked(std::vector<Sink> progresses)
    {
        for (const Sink& progress : progresses) {
            if (!progress)
                throw Common::System::ArgumentNullException(QStringLiteral("progresses"));
        }
        return progresses;
    }

    void Append(Sink progress)
    {
        std::lock_guard guard(_lock);
        _progresses.push_back(std::move(progress));
    }

    std::recursive_mutex _lock;
    std::vector<Sink> _progresses;
};

} // namespace Lumivast::ContentModel::Progress
