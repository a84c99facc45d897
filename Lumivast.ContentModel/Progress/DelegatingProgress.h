#pragma once

#include "Lumivast.ContentModel/Progress/IProgress.h"

#include "Lumivast.Common/System/ArgumentException.h"

#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

namespace Lumivast::ContentModel::Progress {

class ICompletableProgressUpdate;

//! A sink that forwards every value to exactly one target: a sink of completable progress
//! updates (for values that are such updates), a sink of the same value type, or an action.
//! It adds no synchronisation of its own.
template <typename T>
class DelegatingProgress : public IProgress<T>
{
public:
    using CompletableUpdate = std::shared_ptr<ICompletableProgressUpdate>;

    //! Forwards to a sink of completable updates; `target` must be present
    //! (ArgumentNullException "target").
    explicit DelegatingProgress(std::shared_ptr<IProgress<CompletableUpdate>> target)
        requires(!std::same_as<T, CompletableUpdate> && std::convertible_to<T, CompletableUpdate>)
        : _target(Checked(std::move(target)))
    {
    }
    explicit DelegatingProgress(std::shared_ptr<IProgress<T>> target)
        : _typedTarget(Checked(std::move(target)))
    {
    }
    explicit DelegatingProgress(std::function<void(const T&)> target)
        : _delegate(Checked(std::move(target)))
    {
    }

    void Report(const T& value) override
    {
        if constexpr (std::convertible_to<T, CompletableUpdate>) {
            if (_target)
                _target->Report(CompletableUpdate(value));
        }
        if (_typedTarget)
            _typedTarget->Report(value);
        if (_delegate)
            _delegate(value);
    }

private:
    template <typename Target>
    static Target Checked(Target target)
    {
        if (!target)
            throw Common::System::ArgumentNullException(QStringLiteral("target"));
        return target;
    }

    std::shared_ptr<IProgress<CompletableUpdate>> _target;
    std::shared_ptr<IProgress<T>> _typedTarget;
    std::function<void(const T&)> _delegate;
};

} // namespace Lumivast::ContentModel::Progress
