#pragma once

#include "Lumivast.Common/Types/CancelableSequence.h"

#include <ranges>
#include <stop_token>
#include <utility>

namespace Lumivast::Common::Types {

//! Sequences that observe cancellation while they are enumerated.
class CancelableLinq
{
public:
    CancelableLinq() = delete;

    //! The items of `enumerable`, checking `token` after each item is fetched (see
    //! CancelableSequence). Nothing is checked or fetched until the result is enumerated. A
    //! container passed by reference must outlive the result; an rvalue is owned by it.
    template <std::ranges::viewable_range R>
        requires std::ranges::input_range<R>
    [[nodiscard]] static CancelableSequence<std::views::all_t<R>> WithCancellation(R&& enumerable,
                                                                                  std::stop_token token)
    {
        return CancelableSequence<std::views::all_t<R>>(std::views::all(std::forward<R>(enumerable)),
                                                        std::move(token));
    }
};

} // namespace Lumivast::Common::Types
