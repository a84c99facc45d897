#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/PageSequence.h"

#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SyncTuning.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote {

namespace {

// One spelling per address (QUrl keeps scheme and host in lower case), so links that differ only
// in "./" segments or a trailing "/" count as the same page.
QString Normalized(const QUrl& url)
{
    return url.adjusted(QUrl::NormalizePathSegments | QUrl::StripTrailingSlash).toString(QUrl::FullyEncoded);
}

} // namespace

PageSequence::PageSequence(const QUrl& firstRequest)
{
    _requested.insert(Normalized(firstRequest));
}

void PageSequence::Next(const QString& link)
{
    if (std::size_t(_requested.size()) >= SyncTuning::MaxPagesPerDownload)
        throw Common::System::InvalidOperationException(
            QStringLiteral("The server's pages do not end: %1 pages were read and the last links to %2.")
                .arg(_requested.size())
                .arg(link));
    const QString key = Normalized(QUrl(link));
    if (_requested.contains(key))
        throw Common::System::InvalidOperationException(
            QStringLiteral("The server's next page %1 was read before; its pages would never end.").arg(link));
    _requested.insert(key);
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote
