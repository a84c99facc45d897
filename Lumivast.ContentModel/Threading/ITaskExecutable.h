#pragma once

#include "Lumivast.ContentModel/Threading/ProgressSink.h"

#include <QCoro/QCoroTask>

#include <stop_token>

namespace Lumivast::ContentModel::Threading {

template <typename... Types>
class ITaskExecutable;

//! Work bound to its input that runs when asked, its result (if any) not wanted.
template <>
class ITaskExecutable<>
{
public:
    virtual ~ITaskExecutable() = default;

    [[nodiscard]] virtual QCoro::Task<void> RunWithoutReturnValue(std::stop_token token,
                                                                  ProgressSink progress) = 0;
};

//! Work bound to its input that runs when asked and yields a `TOut`.
template <typename TOut>
class ITaskExecutable<TOut>
{
public:
    virtual ~ITaskExecutable() = default;

    [[nodiscard]] virtual QCoro::Task<TOut> Run(std::stop_token token, ProgressSink progress) = 0;
};

} // namespace Lumivast::ContentModel::Threading
