#pragma once

#include <QByteArray>
#include <QString>

namespace Ostrel_ServiceApp::Core::Shared::Pdf {

//! One finished document of a report: the whole PDF file and the name to save it under.
struct PdfReportDocument
{
    QByteArray Bytes;
    QString FileName;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf
