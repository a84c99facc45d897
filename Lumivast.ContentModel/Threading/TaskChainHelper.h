#pragma once

#include "Lumivast.ContentModel/Threading/TaskChain.h"

#include <memory>
#include <utility>

namespace Lumivast::ContentModel::Threading {

//! Builds chains of 2 to 8 task functions in one call. Each function's input type must be the
//! previous one's output type; a mismatch does not compile.
class TaskChainHelper
{
public:
    TaskChainHelper() = delete;

    //! The chain of `task1` extended by each further task in order, each step a fresh chain.
    //! ArgumentNullException("func") for a null task.
    template <typename TTask1, typename TTask2, typename... TTasks>
        requires(sizeof...(TTasks) <= 6)
    [[nodiscard]] static auto Of(std::shared_ptr<TTask1> task1, std::shared_ptr<TTask2> task2,
                                 std::shared_ptr<TTasks>... tasks)
    {
        using TIn = typename TTask1::InputType;
        using TMid1 = typename TTask1::OutputType;
        auto chain = std::make_shared<TaskChain<TIn, TMid1>>(
            std::shared_ptr<TaskFunction<TIn, TMid1>>(std::move(task1)));
        return Extend(std::move(chain), std::move(task2), std::move(tasks)...);
    }

private:
    template <typename TChain>
    static auto Extend(std::shared_ptr<TChain> chain)
    {
        return chain;
    }
    template <typename TChain, typename TNext, typename... TRest>
    static auto Extend(std::shared_ptr<TChain> chain, std::shared_ptr<TNext> next,
                       std::shared_ptr<TRest>... rest)
    {
        return Extend(chain->Add(std::move(next)), std::move(rest)...);
    }
};

} // namespace Lumivast::ContentModel::Threading
