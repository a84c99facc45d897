// Fuzz target: a reply of a paged "sync" endpoint, decoded and checked as the remote adapter does
// before it hands the page's rows on (the "data" list, "max_version", the next-page link).

#include "fuzz/ClearFailure.h"
#include "fuzz/FuzzRecord.h"

#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/PageLinkPolicy.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/RemoteAdapter.h"

#include <QByteArray>
#include <QUrl>

#include <cstddef>
#include <cstdint>

namespace {

using Adapter = Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote::RemoteAdapter<
    Lumivast::Fuzzing::FuzzRecord>;
using Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote::PageLinkPolicy;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    // The two origins the adapter meets: a plain-http server on loopback and an https one.
    static const PageLinkPolicy plain(QUrl(QStringLiteral("http://127.0.0.1:8080/api/moulds/sync")));
    static const PageLinkPolicy secure(QUrl(QStringLiteral("https://master.example/api/moulds/sync?version=7")));

    Adapter::Page page;
    Lumivast::Fuzzing::ExpectClearFailure([&] {
        Adapter::DecodePage(body, page);
        Adapter::RequireData(page);
        if (page.Data->empty())
            return;
        for (const auto& row : *page.Data)
            if (row && row->GetSyncStatus().isNull())
                std::abort(); // every row read from the server has its row state
        (void)Adapter::FindVersion(page);
    });
    for (const PageLinkPolicy* links : {&plain, &secure}) {
        Adapter::Page copy = page;
        if (links->UpgradeToHttps())
            copy.MakeUrlsHttps();
        if (copy.NextPageUrl.trimmed().isEmpty())
            continue;
        Lumivast::Fuzzing::ExpectClearFailure([&] { (void)links->Checked(copy.NextPageUrl); });
    }
    return 0;
}
