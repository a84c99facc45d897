#pragma once

#include "Lumivast.ContentModel/Progress/IProgress.h"
#include "Lumivast.ContentModel/Progress/ProgressState.h"

#include <cstdint>
#include <mutex>
#include <ostream>
#include <vector>

namespace Lumivast::ContentModel::Tests {

//! One reported state as the tests compare it: the step, the total and the folded fraction.
struct Reported
{
    std::int32_t current;
    std::int32_t total;
    double fraction;

    friend bool operator==(const Reported& a, const Reported& b)
    {
        return a.current == b.current && a.total == b.total && (a.fraction - b.fraction) < 1e-12
            && (b.fraction - a.fraction) < 1e-12;
    }
    friend std::ostream& operator<<(std::ostream& out, const Reported& reported)
    {
        return out << "(" << reported.current << " of " << reported.total << ": "
                   << reported.fraction << ")";
    }
};

//! A thread-safe sink that keeps every state it is given, in the order of arrival.
class RecordingProgress : public Progress::IProgress<Progress::ProgressState>
{
public:
    void Report(const Progress::ProgressState& value) override
    {
        std::lock_guard guard(_mutex);
        _states.push_back(value);
    }

    [[nodiscard]] std::vector<Progress::ProgressState> States() const
    {
        std::lock_guard guard(_mutex);
        return _states;
    }

    [[nodiscard]] std::vector<Reported> Reports() const
    {
        std::vector<Reported> reports;
        for (const Progress::ProgressState& state : States())
            reports.push_back({state.CurrentStep(), state.TotalSteps(), state.Progress()});
        return reports;
    }

private:
    mutable std::mutex _mutex;
    std::vector<Progress::ProgressState> _states;
};

} // namespace Lumivast::ContentModel::Tests
