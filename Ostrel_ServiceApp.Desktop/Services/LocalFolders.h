#pragma once

#include <QByteArray>
#include <QString>

namespace Ostrel_ServiceApp::Desktop::Services {

//! The application's local data folder and the fixed folders in it ("Database", "blobs", "PDF").
//! It is QStandardPaths::AppLocalDataLocation, not the cache location: the databases hold work not
//! synchronised yet, which nothing may purge. Tests give a root of their own. Immutable.
class LocalFolders
{
public:
    static constexpr const char* DatabaseFolderName = "Database";
    static constexpr const char* BlobFolderName = "blobs";
    static constexpr const char* PdfFolderName = "PDF";

    //! Under AppLocalDataLocation.
    LocalFolders();
    explicit LocalFolders(QString root);

    [[nodiscard]] const QString& Root() const noexcept { return _root; }
    //! The root joined with the name; nothing is created.
    [[nodiscard]] QString PathOf(const QString& folderName) const;
    //! The full path of the folder of that name in the root, created (with the root) when missing.
    //! Throws ArgumentException for a name that is not a single path component, IOException when
    //! the folder cannot be created.
    [[nodiscard]] QString CreateOrOpen(const QString& folderName) const;

    //! Throws ArgumentException naming the parameter unless `name` is one path component: not
    //! empty, not "." or "..", without "/", "\" or NUL. Returns the name.
    static const QString& RequireSingleComponent(const QString& name, const QString& paramName);
    //! Creates the folder with its parents when missing; throws IOException when that fails.
    static void CreateFolder(const QString& path);
    //! Writes the bytes as the file `fileName` of the existing folder, replacing a file of that
    //! name as one step; returns the file's full path. Throws ArgumentException for a name that
    //! is not a single component, IOException when the file cannot be written. Blocking.
    static QString WriteFileReplacing(const QString& folderPath, const QString& fileName,
                                      const QByteArray& bytes);

private:
    QString _root;
};

} // namespace Ostrel_ServiceApp::Desktop::Services
