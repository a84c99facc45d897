/*
 * Keeps rows in a map by lower-case id and indexes the same row objects by version. Each change to
 * a stored row runs Unstore with the old version and flag, edits the JSON, then runs Store, which
 * assigns the next version and renders the text anew. The indexes and the cached live list hold
 * pointers into the map, which stay valid because std::map does not move its nodes. The live list
 * is dropped when a row starts or stops being live and is rebuilt by the next Live call.
 */
#include "tools/ReferenceServer/EntityTable.h"

#include "tools/ReferenceServer/JsonWriter.h"

#include <algorithm>
#include <stdexcept>

namespace ReferenceServer {

namespace {

const QString IdKey = QStringLiteral("Id");
const QString VersionKey = QStringLiteral("version");
const QString CreatedAtKey = QStringLiteral("created_at");
const QString UpdatedAtKey = QStringLiteral("updated_at");
const QString DeletedAtKey = QStringLiteral("deleted_at");

bool IsSet(const QJsonObject& json, const QString& key)
{
    const auto value = json.value(key);
    return !value.isUndefined() && !value.isNull();
}

} // namespace

const EntityTable::Row& EntityTable::Put(QJsonObject json, const QString& now)
{
    const QString id = json.value(IdKey).toString();
    if (id.isEmpty())
        throw std::invalid_argument("A row needs an \"Id\"");
    const QString key = KeyOf(id);
    auto [it, inserted] = _rows.try_emplace(key);
    Row& row = it->second;
    // Has to be read before Store overwrites the flag; a newly inserted row counts as not live.
    const bool wasLive = !inserted && !row.Deleted;
    if (!inserted)
        Unstore(row);
    // A "created_at" that was sent wins, then the stored one, then now.
    if (!IsSet(json, CreatedAtKey))
        json.insert(CreatedAtKey, inserted || !IsSet(row.Json, CreatedAtKey) ? QJsonValue(now) : row.Json.value(CreatedAtKey));
    json.insert(UpdatedAtKey, now);
    // The stored row's "deleted_at" is not consulted: putting a deleted row without that field
    // makes it live again.
    if (!json.contains(DeletedAtKey))
        json.insert(DeletedAtKey, QJsonValue::Null);
    row.Json = std::move(json);
    Store(row);
    // Equal values mean the live set changed: live before and deleted now, or not live before and
    // live now. An update of a live row keeps its address, so the list stays valid.
    if (row.Deleted == wasLive)
        ForgetLiveList();
    return row;
}

bool EntityTable::SoftDelete(const QString& id, const QString& now)
{
    const auto it = _rows.find(KeyOf(id));
    if (it == _rows.end())
        return false;
    Row& row = it->second;
    if (row.Deleted)
        return true;
    Unstore(row);
    row.Json.insert(DeletedAtKey, now);
    row.Json.insert(UpdatedAtKey, now);
    Store(row);
    ForgetLiveList();
    return true;
}

bool EntityTable::Purge(const QString& id)
{
    const auto it = _rows.find(KeyOf(id));
    if (it == _rows.end())
        return false;
    // The list may point to this row, so it is cleared before the erase. The version counter is
    // not lowered, so the purged version is not handed out again.
    if (!it->second.Deleted)
        ForgetLiveList();
    Unstore(it->second);
    _rows.erase(it);
    return true;
}

void EntityTable::Store(Row& row)
{
    row.Version = ++_maxVersion;
    row.Deleted = IsSet(row.Json, DeletedAtKey);
    // The version goes into the JSON before the text is written, so both carry the same number.
    row.Json.insert(VersionKey, row.Version);
    row.Text.clear();
    JsonWriter writer(row.Text);
    writer.Object(row.Json);
    _byVersion.emplace(row.Version, &row);
    _versions.Add(row.Version);
    if (!row.Deleted)
        ++_liveCount;
}

void EntityTable::Unstore(const Row& row)
{
    _byVersion.erase(row.Version);
    _versions.Remove(row.Version);
    if (!row.Deleted)
        --_liveCount;
}

void EntityTable::ForgetLiveList()
{
    std::lock_guard lock(_liveByIdMutex);
    _liveByIdListed = false;
    _liveById.clear();
}

const EntityTable::Row* EntityTable::Find(const QString& id) const
{
    const auto it = _rows.find(KeyOf(id));
    return it == _rows.end() ? nullptr : &it->second;
}

// Lists deleted rows too, in version order, the least recently changed first.
QList<QJsonObject> EntityTable::Rows() const
{
    QList<QJsonObject> rows;
    rows.reserve(qsizetype(_rows.size()));
    for (const auto& [version, row] : _byVersion)
        rows.append(row->Json);
    return rows;
}

std::vector<const EntityTable::Row*> EntityTable::ChangedAfter(qint64 after, qsizetype offset, qsizetype count,
    qsizetype& total) const
{
    std::vector<const Row*> page;
    // Set before the early return, so a page past the end still reports the total. With versions
    // 3, 5, 8, 9 and after = 3, the total is 3; offset 1 and count 5 give the rows 8 and 9.
    total = _versions.CountAbove(after);
    if (offset >= total || count <= 0)
        return page;
    page.reserve(std::size_t(std::min(count, total - offset)));
    for (auto it = _byVersion.find(_versions.NthAbove(after, offset)); it != _byVersion.end() && qsizetype(page.size()) < count; ++it)
        page.push_back(it->second);
    return page;
}

std::vector<const EntityTable::Row*> EntityTable::Live(qsizetype offset, qsizetype count) const
{
    std::lock_guard lock(_liveByIdMutex);
    if (!_liveByIdListed) {
        _liveById.reserve(std::size_t(_liveCount));
        // The map is ordered by lower-case id, so the list needs no sorting.
        for (const auto& [key, row] : _rows) {
            if (!row.Deleted)
                _liveById.push_back(&row);
        }
        _liveByIdListed = true;
    }
    const auto size = qsizetype(_liveById.size());
    // Clamping turns a page past the end into an empty one: with 5 live rows, offset 4 and count
    // 10 give one row, offset 7 gives none.
    const auto begin = _liveById.begin() + std::clamp<qsizetype>(offset, 0, size);
    const auto end = _liveById.begin() + std::clamp<qsizetype>(offset + std::max<qsizetype>(count, 0), 0, size);
    return {begin, end};
}

} // namespace ReferenceServer
