#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace Lumivast::Testing {

//! A fresh temporary folder for database files, removed with the object, and connections on its
//! files opened as the system opens its own.
class TemporaryDatabaseFolder
{
public:
    TemporaryDatabaseFolder()
    {
        if (!_folder.isValid())
            throw std::runtime_error("no temporary folder");
    }

    [[nodiscard]] QString FolderPath() const { return _folder.path(); }
    [[nodiscard]] QString FilePath(const QString& name = QStringLiteral("test.db")) const
    {
        return QDir(_folder.path()).filePath(name);
    }

    //! A new connection on the file. Without `durable` the file is not synced, which tests that
    //! never lose power need not pay for.
    [[nodiscard]] std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt>
    Open(const QString& name = QStringLiteral("test.db"), bool durable = false) const
    {
        auto locked = std::make_shared<Common::Sqlite::Database::SQLiteConnectionWithLock>(FilePath(name));
        if (!durable)
            locked->Lock()->Execute(QStringLiteral("pragma synchronous = off"));
        return std::make_shared<Common::Sqlite::Database::SQLiteAsyncConnectionExt>(std::move(locked));
    }

private:
    QTemporaryDir _folder;
};

} // namespace Lumivast::Testing
