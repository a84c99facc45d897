#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! Export of a file to the user's Downloads folder, in a folder of today's date.
class IFileService
{
public:
    virtual ~IFileService() = default;
    //! The full path of the saved file, or the empty text when the file could not be opened.
    //! Throws ArgumentException for an empty `ending`.
    [[nodiscard]] virtual QCoro::Task<QString> SaveLocal(QByteArray stream, QString filename,
                                                         QString ending, bool openFolder) = 0;
    //! Shows the export folder in the file browser; `path` is not used.
    [[nodiscard]] virtual QCoro::Task<> OpenPdfFolder(QString path) = 0;

protected:
    IFileService() = default;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
