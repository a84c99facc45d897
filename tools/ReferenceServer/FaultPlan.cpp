/*
 * Holds an ordered list of fault rules and picks at most one for each request, counting its hits.
 * It also parks serving threads: HoldUntilReleased waits on a condition variable until ReleaseHeld
 * raises a counter or the server stops. One mutex guards the rules, the hit counts and the hold
 * counters.
 */
#include "tools/ReferenceServer/FaultPlan.h"

#include <algorithm>

namespace ReferenceServer {

namespace {

// Keeps a rule from spending hits on requests whose reply it could not alter. A new fault kind
// needs a case here, or it falls through to false and never matches.
bool KindFitsRoute(FaultKind kind, RouteKind route)
{
    const bool paged = route == RouteKind::PagedSync || route == RouteKind::PagedSnapshot;
    switch (kind) {
    case FaultKind::NullData:
    case FaultKind::MissingMaxVersion:
    case FaultKind::ForeignNextLink:
    case FaultKind::PlainHttpNextLink:
        return paged;
    case FaultKind::ChangeRowBetweenPages:
        return route == RouteKind::PagedSync;
    case FaultKind::WrongBlobBytes:
        return route == RouteKind::BlobDownload;
    case FaultKind::UploadAnswered200:
        return route == RouteKind::BlobUpload;
    case FaultKind::RefuseExistingId:
    case FaultKind::FillOnCreate:
        return route == RouteKind::Create;
    case FaultKind::Status:
    case FaultKind::Delay:
    case FaultKind::HoldUntilReleased:
    case FaultKind::DropConnection:
    case FaultKind::TruncatedJson:
    case FaultKind::MalformedJson:
    case FaultKind::EmptyReply:
        return true;
    }
    return false;
}

} // namespace

int FaultPlan::Add(FaultRule rule)
{
    std::lock_guard lock(_mutex);
    const int id = _nextId++;
    _entries.push_back(Entry{id, std::move(rule), 0});
    return id;
}

void FaultPlan::Remove(int id)
{
    std::lock_guard lock(_mutex);
    std::erase_if(_entries, [id](const Entry& entry) { return entry.Id == id; });
}

void FaultPlan::Clear()
{
    std::lock_guard lock(_mutex);
    _entries.clear();
}

int FaultPlan::Hits(int id) const
{
    std::lock_guard lock(_mutex);
    const auto found = std::ranges::find(_entries, id, &Entry::Id);
    return found == _entries.end() ? 0 : found->Hits;
}

// The counter is raised under the lock, so a thread between its check and its wait cannot miss the
// release. Held can stay above zero briefly, until the woken threads have counted themselves out.
void FaultPlan::ReleaseHeld()
{
    {
        std::lock_guard lock(_mutex);
        ++_releases;
    }
    _released.notify_all();
}

int FaultPlan::Held() const
{
    std::lock_guard lock(_mutex);
    return _held;
}

void FaultPlan::HoldUntilReleased(const std::atomic<bool>& stopping)
{
    std::unique_lock lock(_mutex);
    // Remembering the counter ties the wait to later releases: a thread that arrives at 2 leaves
    // once the counter reads 3, and one arriving then waits for the next release.
    const std::uint64_t heldAt = _releases;
    ++_held;
    // A stop sets the flag without the lock, so the wait looks at it every few milliseconds.
    while (_releases == heldAt && !stopping)
        _released.wait_for(lock, std::chrono::milliseconds(5));
    --_held;
}

// Checking and counting happen under one lock, so two requests cannot both take a rule's last hit.
// The rule is returned as a copy and stays usable if it is removed meanwhile.
std::optional<FaultRule> FaultPlan::Take(const QString& method, const QString& path, qint64 requestNumber,
    RouteKind route, int page)
{
    std::lock_guard lock(_mutex);
    for (auto& entry : _entries) {
        // A used-up rule is passed over, so a later rule can match: with Times = 2, the third
        // matching request goes on to the next rules.
        if (entry.Rule.Times > 0 && entry.Hits >= entry.Rule.Times)
            continue;
        if (!Matches(entry.Rule, method, path, requestNumber, route, page))
            continue;
        ++entry.Hits;
        return entry.Rule;
    }
    return std::nullopt;
}

bool FaultPlan::Matches(const FaultRule& rule, const QString& method, const QString& path, qint64 requestNumber,
    RouteKind route, int page)
{
    if (!KindFitsRoute(rule.Kind, route))
        return false;
    if (!rule.Method.isEmpty() && rule.Method.compare(method, Qt::CaseInsensitive) != 0)
        return false;
    if (rule.RequestNumber > 0 && rule.RequestNumber != requestNumber)
        return false;
    if (rule.Page > 0 && rule.Page != page)
        return false;
    if (rule.Path.isEmpty())
        return true;
    // The base address arrives as an empty path, and an empty rule path already means every path,
    // hence the separate "/" notation.
    if (rule.Path == u"/")
        return path.isEmpty();
    if (rule.Path.endsWith(u'*'))
        return path.startsWith(rule.Path.chopped(1));
    return path == rule.Path;
}

} // namespace ReferenceServer
