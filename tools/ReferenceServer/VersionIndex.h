#pragma once

#include <QtGlobal>

#include <cstdint>
#include <vector>

namespace ReferenceServer {

//! The versions of one table that a row currently holds, counted in a binary indexed (Fenwick)
//! tree over the version numbers. It answers how many rows lie above a version and which version
//! the n-th of them has in logarithmic time, so a page of the change feed is found without
//! walking the rows in front of it, however far down the feed the page lies. Versions are added
//! in increasing order (each change takes the table's next version); a row that changes again
//! gives its old version back. Not thread-safe: the table's owner guards it.
class VersionIndex
{
public:
    //! Marks the version as held; it must lie above every version added before.
    void Add(qint64 version);
    //! Marks a held version as free again.
    void Remove(qint64 version);

    //! How many held versions lie above `after`.
    [[nodiscard]] qsizetype CountAbove(qint64 after) const;
    //! The held version at position `position` (from 0) among those above `after`; 0 when there
    //! are no more than `position` of them.
    [[nodiscard]] qint64 NthAbove(qint64 after, qsizetype position) const;

private:
    //! How many held versions lie in [1, version].
    [[nodiscard]] qsizetype CountUpTo(qint64 version) const;

    //! _tree[i - 1] counts the held versions in (i - lowbit(i), i].
    std::vector<std::int32_t> _tree;
    qsizetype _count = 0;
};

} // namespace ReferenceServer
