/*
 * Gives each compression its own bit, with the operators a scoped enum lacks for combining and
 * testing them.
 */
#pragma once

namespace Lumivast::Common::Net::Http {

//! The compressions a client handler asks for and unpacks by itself (flags).
enum class DecompressionMethods : int
{
    None = 0,
    GZip = 1,
    Deflate = 2,
    All = GZip | Deflate,
};

[[nodiscard]] constexpr DecompressionMethods operator|(DecompressionMethods left,
                                                       DecompressionMethods right) noexcept
{
    return DecompressionMethods(int(left) | int(right));
}
[[nodiscard]] constexpr DecompressionMethods operator&(DecompressionMethods left,
                                                       DecompressionMethods right) noexcept
{
    return DecompressionMethods(int(left) & int(right));
}
[[nodiscard]] constexpr bool HasFlag(DecompressionMethods value, DecompressionMethods flag) noexcept
{
    // Every bit of the flag must be present: GZip tested for All gives 1 & 3 = 1, not 3, so false.
    // Testing for None is true for any value.
    return (int(value) & int(flag)) == int(flag);
}

} // namespace Lumivast::Common::Net::Http
