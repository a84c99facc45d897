#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Mould.h"

#include <QCoro/QCoroTask>
#include <QUuid>

#include <memory>
#include <vector>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The moulds of the signed-in technician.
class IMouldService
{
public:
    virtual ~IMouldService() = default;

    //! The moulds whose CustomerId is the signed-in user's Id.
    [[nodiscard]] virtual QCoro::Task<std::vector<std::shared_ptr<Sync::Models::Mould>>> GetMouldsForCurrentUser() = 0;
    //! Inserts a new mould (all-zero Id) for the signed-in user, or stores the mapped fields of a
    //! stored one.
    [[nodiscard]] virtual QCoro::Task<> CreateOrUpdateMould(std::shared_ptr<Sync::Models::Mould> mould) = 0;
    //! Whether a mould of any customer has the number, letter case of A to Z ignored.
    [[nodiscard]] virtual QCoro::Task<bool> DoesMouldExistsForOstrelId(QString ostrelId) = 0;

protected:
    IMouldService() = default;
    IMouldService(const IMouldService&) = delete;
    IMouldService& operator=(const IMouldService&) = delete;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
