#pragma once

namespace Lumivast::Common {

//! Ready-made callbacks for places where an action must be supplied but nothing is to happen.
class Actions
{
public:
    Actions() = delete;

    //! Takes zero to nine arguments of any types and does nothing.
    static constexpr auto Empty = []<typename... Args>(Args&&...) noexcept
        requires(sizeof...(Args) <= 9)
    {
    };
};

} // namespace Lumivast::Common
