#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/PdfFileEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <qcoro/qcorotask.h>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The PDF reports of the moulds: one folder per mould under the PDF folder.
class IOstrelPdfPathService
{
public:
    virtual ~IOstrelPdfPathService() = default;
    //! Every file directly in the mould's folder, newest first; creates the folders when missing.
    [[nodiscard]] virtual QCoro::Task<QList<PdfFileEntry>> GetFilePathsForMouldId(QUuid mouldId) = 0;
    //! Opens the file with the system's default application; never fails. Answers whether the
    //! file was handed to that application (false: it could not be shown).
    [[nodiscard]] virtual QCoro::Task<bool> LaunchFile(QString fullPath) = 0;
    //! Writes the bytes as `fileName` into the mould's folder, replacing a file of that name.
    [[nodiscard]] virtual QCoro::Task<> SavePDF(QByteArray stream, QString fileName, QUuid mouldId) = 0;

protected:
    IOstrelPdfPathService() = default;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
