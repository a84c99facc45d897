#pragma once

#include <QCoro/QCoroTask>
#include <QUuid>

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The application's part of the attachment store beyond the engine's blob contract: removing a
//! blob row. The file is the caller's business.
class IOstrelBlobService
{
public:
    virtual ~IOstrelBlobService() = default;

    //! Deletes the blob row of the id through the sync-state repository (a row not uploaded yet
    //! disappears, another one waits for its deletion on the server). Without such a row the
    //! crash reporter gets "Can't delete Blob for ID {0}!" and nothing is raised. The file stays.
    [[nodiscard]] virtual QCoro::Task<> Delete(QUuid id) = 0;

protected:
    IOstrelBlobService() = default;
    IOstrelBlobService(const IOstrelBlobService&) = delete;
    IOstrelBlobService& operator=(const IOstrelBlobService&) = delete;
};

using IOstrelBlobServicePtr = std::shared_ptr<IOstrelBlobService>;

} // namespace Ostrel_ServiceApp::Core::Shared::Services
