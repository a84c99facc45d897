#include "tools/ReferenceServer/VersionIndex.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace ReferenceServer {

namespace {

constexpr qint64 LowBit(qint64 i)
{
    return i & -i;
}

} // namespace

void VersionIndex::Add(qint64 version)
{
    const auto size = qint64(_tree.size());
    if (version <= size)
        throw std::logic_error("Versions are added in increasing order");
    // Each new node covers (i - lowbit(i), i]: the held versions of that range below the new
    // ones, plus the added version itself where the range ends on it.
    _tree.reserve(std::size_t(version));
    for (qint64 i = size + 1; i <= version; ++i)
        _tree.push_back(std::int32_t(CountUpTo(i - 1) - CountUpTo(i - LowBit(i)) + (i == version ? 1 : 0)));
    ++_count;
}

void VersionIndex::Remove(qint64 version)
{
    const auto size = qint64(_tree.size());
    for (qint64 i = version; i <= size; i += LowBit(i))
        --_tree[std::size_t(i - 1)];
    --_count;
}

qsizetype VersionIndex::CountUpTo(qint64 version) const
{
    qsizetype count = 0;
    for (qint64 i = std::min(version, qint64(_tree.size())); i > 0; i -= LowBit(i))
        count += _tree[std::size_t(i - 1)];
    return count;
}

qsizetype VersionIndex::CountAbove(qint64 after) const
{
    return after <= 0 ? _count : _count - CountUpTo(after);
}

qint64 VersionIndex::NthAbove(qint64 after, qsizetype position) const
{
    // The wanted version is the first whose count of held versions up to it reaches `remaining`.
    qsizetype remaining = (after <= 0 ? 0 : CountUpTo(after)) + position + 1;
    if (remaining > _count)
        return 0;
    const auto size = qint64(_tree.size());
    qint64 found = 0;
    for (qint64 step = qint64(std::bit_floor(std::uint64_t(size))); step > 0; step >>= 1) {
        if (found + step <= size && _tree[std::size_t(found + step - 1)] < remaining) {
            found += step;
            remaining -= _tree[std::size_t(found - 1)];
        }
    }
    return found + 1;
}

} // namespace ReferenceServer
