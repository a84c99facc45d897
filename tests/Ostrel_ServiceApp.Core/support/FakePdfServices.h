#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IOstrelPdfPathService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IPdfService.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/TaskCompletionSource.h"

#include <QMap>
#include <QStringList>

#include <deque>
#include <exception>
#include <memory>
#include <utility>

namespace Ostrel_ServiceApp::Testing {

//! The PDF folders in memory: one list of files per mould id, newest first. A saved document
//! goes to the front of its mould's list. While `HoldListings` is set, every listing waits until
//! the test releases it; it then answers what the folder holds at that moment.
class FakePdfPathService : public Core::Shared::Services::IOstrelPdfPathService
{
public:
    using Entry = Core::Shared::Services::PdfFileEntry;

    QMap<QUuid, QList<Entry>> Folders;
    QStringList Launched;
    //! What a launch answers: whether the file could be shown.
    bool LaunchSucceeds = true;
    //! The mould ids of the listings, in order.
    QList<QUuid> Listed;
    QStringList SavedNames;
    bool HoldListings = false;
    std::exception_ptr ListFailure;
    //! The save with this index (0 is the first) fails; -1: none.
    int FailSaveAt = -1;

    QCoro::Task<QList<Entry>> GetFilePathsForMouldId(QUuid mouldId) override
    {
        if (HoldListings) {
            _held.emplace_back();
            QCoro::Task<> waiting = _held.back().Task();
            co_await std::move(waiting);
        }
        Listed << mouldId;
        if (ListFailure)
            std::rethrow_exception(ListFailure);
        QList<Entry> files = Folders.value(mouldId);
        co_return files;
    }
    QCoro::Task<bool> LaunchFile(QString fullPath) override
    {
        Launched << fullPath;
        co_return LaunchSucceeds;
    }
    QCoro::Task<> SavePDF(QByteArray, QString fileName, QUuid mouldId) override
    {
        if (int(SavedNames.size()) == FailSaveAt)
            throw Lumivast::Common::System::IOException(QStringLiteral("Der Datenträger ist voll."));
        SavedNames << fileName;
        Folders[mouldId].prepend(Entry{QStringLiteral("/pdf/%1/%2").arg(mouldId.toString(QUuid::WithoutBraces), fileName), fileName});
        co_return;
    }

    [[nodiscard]] std::size_t HeldListings() const { return _held.size(); }
    void ReleaseListing(std::size_t call) { _held[call].SetResult(); }

private:
    std::deque<Lumivast::Common::Threading::TaskCompletionSource<>> _held;
};

//! A report as the test sets it: `Report` for every call.
class FakePdfService : public Core::Shared::Services::IPdfService
{
public:
    Core::Shared::Pdf::PdfReport Report;
    int Calls = 0;

    QCoro::Task<Core::Shared::Pdf::PdfReport> GeneratePDFsForMould(std::shared_ptr<Core::Dashboard::Presentation::MouldViewModel>) override
    {
        ++Calls;
        Core::Shared::Pdf::PdfReport report = Report;
        co_return report;
    }
};

} // namespace Ostrel_ServiceApp::Testing
