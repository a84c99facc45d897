#pragma once

#include <memory>

namespace Lumivast::ContentModel::Progress {

//! A flat progress value: how far a piece of work has come (0 to 1) and whether it is done.
//! Reported through sinks of `std::shared_ptr<ICompletableProgressUpdate>`.
class ICompletableProgressUpdate
{
public:
    virtual ~ICompletableProgressUpdate() = default;

    [[nodiscard]] virtual double Completion() const = 0;
    [[nodiscard]] virtual bool Complete() const = 0;
};

} // namespace Lumivast::ContentModel::Progress
