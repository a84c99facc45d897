#pragma once

#include "Lumivast.Common/Streaming/IStreamedOperation.h"
#include "Lumivast.Common/System/ArgumentException.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <ranges>
#include <utility>

namespace Lumivast::Common::Streaming {

//! Feeding a whole sequence into a streaming sink.
class StreamedSqlOperationExtension
{
public:
    StreamedSqlOperationExtension() = delete;

    //! Pushes the items strictly one after another, awaiting each push before the next item is
    //! taken, then flushes once. A failing push ends the run with its failure: the remaining items
    //! are not pushed and Flush is not called. The range is taken by value, so the coroutine owns
    //! it; a lazy view is enumerated once.
    template <typename T, std::ranges::input_range Items>
    [[nodiscard]] static QCoro::Task<> PushAll(IStreamedOperation<T>& streamer, Items items)
    {
        for (auto&& item : items) {
            // Named, not a temporary of the co_await expression: GCC 12 may destroy such a
            // temporary twice.
            T value(std::forward<decltype(item)>(item));
            QCoro::Task<> pushed = streamer.Push(std::move(value));
            co_await std::move(pushed);
        }
        QCoro::Task<> flushed = streamer.Flush();
        co_await std::move(flushed);
    }

    //! As above, over a shared sink, which the run keeps alive; a null sink fails with
    //! ArgumentNullException("streamer").
    template <typename T, std::ranges::input_range Items>
    [[nodiscard]] static QCoro::Task<> PushAll(std::shared_ptr<IStreamedOperation<T>> streamer,
                                               Items items)
    {
        if (!streamer)
            throw System::ArgumentNullException(QStringLiteral("streamer"));
        co_await PushAll<T>(*streamer, std::move(items));
    }
};

} // namespace Lumivast::Common::Streaming
