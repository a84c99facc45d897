#pragma once

namespace Ostrel_ServiceApp::Core::Shared::Pdf {

//! The fonts of a report, all of the Helvetica family (Liberation Sans has its metrics).
enum class PdfFontRole {
    Text,      //!< 14 pt regular: body text and values
    TextBold,  //!< 14 pt bold: labels
    Headline,  //!< 22 pt regular: an entry page's headline
    Footer,    //!< 10 pt regular: the footer band
    Table,     //!< 9 pt regular: table cells
    TableBold, //!< 9 pt bold: a table's header row
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf
