#pragma once

#include <QString>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! One file of a mould's PDF folder: its full path and its name.
struct PdfFileEntry
{
    QString FullPath;
    QString FileName;

    friend bool operator==(const PdfFileEntry&, const PdfFileEntry&) = default;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
