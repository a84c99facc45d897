#pragma once

#include <QList>
#include <QStringList>

namespace Ostrel_ServiceApp::Core::Shared::Pdf {

//! A table of text columns: the header texts, then rows of cell texts (a row may be shorter
//! than the header; missing cells are empty).
struct PdfTable
{
    QStringList Columns;
    QList<QStringList> Rows;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf
