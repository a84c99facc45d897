#pragma once

#include <QSet>
#include <QString>
#include <QUrl>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote {

//! The pages one paged download has asked for. The server chooses every next link, so a server
//! that links back to a page it served, or that never stops handing out new ones, would hold the
//! run (and the synchronisation gate) for ever; the download ends instead with an error that
//! names the address. At most SyncTuning::MaxPagesPerDownload pages; not thread-safe, one per
//! download.
class PageSequence
{
public:
    //! `firstRequest` is the absolute address of the first page.
    explicit PageSequence(const QUrl& firstRequest);

    //! Records the next page before it is requested; InvalidOperationException for a page that
    //! was asked for already or one past the limit.
    void Next(const QString& link);

private:
    QSet<QString> _requested;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote
