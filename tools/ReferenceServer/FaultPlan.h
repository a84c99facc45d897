#pragma once

#include "tools/ReferenceServer/FaultRule.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace ReferenceServer {

//! Where a request ends up on the server; decides which fault kinds can hit it.
enum class RouteKind
{
    Other,
    //! A POST of a new row to an entity path.
    Create,
    PagedSync,
    PagedSnapshot,
    BlobDownload,
    BlobUpload,
};

//! The fault switches of a server. Thread-safe: tests change it while the server serves.
class FaultPlan
{
public:
    //! Adds a rule behind the existing ones; returns its id.
    int Add(FaultRule rule);
    void Remove(int id);
    void Clear();
    //! How many requests the rule has hit so far (0 for an unknown id).
    [[nodiscard]] int Hits(int id) const;

    //! FaultKind::HoldUntilReleased: lets every request held now go on (later ones are held anew).
    void ReleaseHeld();
    //! How many requests are held now.
    [[nodiscard]] int Held() const;
    //! Holds the calling serving thread until ReleaseHeld is called or `stopping` turns true.
    void HoldUntilReleased(const std::atomic<bool>& stopping);

    //! Picks the fault for a request and counts the hit. method and path as in FaultRule;
    //! page is the requested page of a paged request (0 for others).
    [[nodiscard]] std::optional<FaultRule> Take(const QString& method, const QString& path,
        qint64 requestNumber, RouteKind route, int page);

private:
    struct Entry
    {
        int Id = 0;
        FaultRule Rule;
        int Hits = 0;
    };

    [[nodiscard]] static bool Matches(const FaultRule& rule, const QString& method, const QString& path,
        qint64 requestNumber, RouteKind route, int page);

    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
    int _nextId = 1;
    std::condition_variable _released;
    //! Counts the calls of ReleaseHeld: a held request waits until it moves on.
    std::uint64_t _releases = 0;
    int _held = 0;
};

} // namespace ReferenceServer
