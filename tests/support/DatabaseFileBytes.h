#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace Lumivast::Testing {

//! Everything a database file and its write-ahead journal hold on disk, so a test can tell that
//! a secret was never written in the clear. Missing files count as empty.
[[nodiscard]] inline QByteArray DatabaseFileBytes(const QString& folder, const QString& fileName)
{
    QByteArray bytes;
    for (const char* suffix : {"", "-wal"}) {
        QFile file(QDir(folder).filePath(fileName + QLatin1String(suffix)));
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    return bytes;
}

} // namespace Lumivast::Testing
