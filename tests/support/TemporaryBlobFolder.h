#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <stdexcept>

namespace Lumivast::Testing {

//! A fresh folder for blob files, removed with the object, with helpers to write, read and age
//! its files.
class TemporaryBlobFolder
{
public:
    TemporaryBlobFolder()
    {
        if (!_folder.isValid())
            throw std::runtime_error("no temporary folder");
    }
    [[nodiscard]] QString Path() const { return _folder.path(); }
    [[nodiscard]] QString FilePath(const QString& name) const { return QDir(_folder.path()).filePath(name); }

    //! Writes the file; with a `modified` time its modification time is set to it.
    void Write(const QString& name, const QByteArray& bytes, const QDateTime& modified = QDateTime()) const
    {
        WriteInto(_folder.path(), name, bytes, modified);
    }
    //! Writes the file into another folder in the same way.
    static void WriteInto(const QString& folder, const QString& name, const QByteArray& bytes,
                          const QDateTime& modified = QDateTime())
    {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write " + name.toStdString());
        // Written out first, so that closing the file does not touch its time again.
        if (!file.flush())
            throw std::runtime_error("cannot write " + name.toStdString());
        if (modified.isValid() && !file.setFileTime(modified, QFileDevice::FileModificationTime))
            throw std::runtime_error("cannot set the time of " + name.toStdString());
    }
    //! Writes the file as one written an hour ago, long before any run of the test.
    void WriteOld(const QString& name, const QByteArray& bytes) const
    {
        Write(name, bytes, QDateTime::currentDateTimeUtc().addSecs(-3600));
    }
    [[nodiscard]] QByteArray Read(const QString& name) const
    {
        QFile file(FilePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + name.toStdString());
        return file.readAll();
    }
    [[nodiscard]] bool Has(const QString& name) const { return QFile::exists(FilePath(name)); }
    //! The names of the files directly in the folder, hidden ones included, sorted.
    [[nodiscard]] QStringList Files() const
    {
        return QDir(_folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private:
    QTemporaryDir _folder;
};

} // namespace Lumivast::Testing
