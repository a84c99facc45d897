#pragma once

#include "Lumivast.ContentModel/Progress/IProgress.h"

#include <functional>
#include <utility>

namespace Lumivast::ContentModel::Threading {

//! A sink that calls its action with each value synchronously, on the reporting thread, before
//! `Report` returns: no queueing, no marshalling to another thread.
template <typename T>
class ImmediateProgress : public Progress::IProgress<T>
{
public:
    explicit ImmediateProgress(std::function<void(const T&)> action)
        : _action(std::move(action))
    {
    }

    void Report(const T& value) override { _action(value); }

private:
    const std::function<void(const T&)> _action;
};

} // namespace Lumivast::ContentModel::Threading
