#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Pdf/PdfReportDocument.h"

#include <QList>
#include <QString>

#include <exception>

namespace Ostrel_ServiceApp::Core::Shared::Pdf {

//! The documents of a mould's report, in checklist order. A report cut short by a failure holds
//! the documents finished before it, `Incomplete` set and the failure's message as `Reason`, so
//! the form can tell the technician.
struct PdfReport
{
    QList<PdfReportDocument> Documents;
    bool Incomplete = false;
    QString Reason;
    std::exception_ptr Failure;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf
