#pragma once

#include "tools/ReferenceServer/VersionIndex.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace ReferenceServer {

//! The rows of one entity path, keyed by "Id", each with the version of its last change. Every
//! change (create, update, soft delete) takes the next value of the path's version counter, so
//! it lies above every version handed out before. Rows keep their compact JSON text, which is
//! what the pages are built from. Not thread-safe: the server guards it.
class EntityTable
{
public:
    struct Row
    {
        QJsonObject Json;
        //! The compact JSON text of Json.
        std::string Text;
        qint64 Version = 0;
        bool Deleted = false;
    };

    //! Stores the row under its "Id" as a change: "version" becomes the next version,
    //! "updated_at" is now, "created_at" is kept (or set to now), "deleted_at" is kept (or set to
    //! null). Returns the stored row.
    const Row& Put(QJsonObject json, const QString& now);
    //! Soft delete: sets "deleted_at" and takes a new version. False when the id is unknown;
    //! a row that is already deleted stays as it is.
    bool SoftDelete(const QString& id, const QString& now);
    //! Removes the row without a trace in the change feed.
    bool Purge(const QString& id);

    [[nodiscard]] const Row* Find(const QString& id) const;
    [[nodiscard]] QList<QJsonObject> Rows() const;
    [[nodiscard]] qint64 MaxVersion() const noexcept { return _maxVersion; }
    [[nodiscard]] qsizetype LiveCount() const noexcept { return _liveCount; }

    //! Rows with a version above `after`, ordered by version: the part [offset, offset+count).
    //! total receives the number of all such rows. Takes time in the page's size and the log of
    //! the table's, not in the offset.
    [[nodiscard]] std::vector<const Row*> ChangedAfter(qint64 after, qsizetype offset, qsizetype count,
        qsizetype& total) const;
    //! Live rows ordered by id: the part [offset, offset+count). Takes time in the page's size
    //! while the set of live rows stays as it is (updates of live rows leave it so); the first
    //! page after it changed lists the live rows anew.
    [[nodiscard]] std::vector<const Row*> Live(qsizetype offset, qsizetype count) const;

    //! The key rows are stored under: the id in lower case.
    [[nodiscard]] static QString KeyOf(const QString& id) { return id.toLower(); }

private:
    void Store(Row& row);
    void Unstore(const Row& row);
    //! The set of live rows changed: the next snapshot page lists them anew.
    void ForgetLiveList();

    std::map<QString, Row> _rows;
    std::map<qint64, const Row*> _byVersion;
    //! The same versions, counted: where a page of the change feed starts.
    VersionIndex _versions;
    qint64 _maxVersion = 0;
    qsizetype _liveCount = 0;

    //! The live rows ordered by id, listed by the first snapshot page that needs them after a
    //! row became live or stopped being live. Pages are read under a lock shared by readers, so
    //! the list has a lock of its own.
    mutable std::mutex _liveByIdMutex;
    mutable std::vector<const Row*> _liveById;
    mutable bool _liveByIdListed = false;
};

} // namespace ReferenceServer
