#pragma once

#include <QByteArray>
#include <QString>

namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot {

//! One picture of the report: its encoded bytes, or the file that holds them when `Data` is
//! empty. Decoded only while its page is painted, so a report holds one page's pixels at a time.
struct PhotoSnapshot
{
    QByteArray Data;
    QString FilePath;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf::Snapshot
