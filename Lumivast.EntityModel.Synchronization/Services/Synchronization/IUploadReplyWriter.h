#pragma once

#include "Lumivast.EntityModel.Synchronization/EntityManagement/CreationMark.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! The conditional writes of the upload workers. The application keeps writing while a run goes
//! on, so an upload's outcome is written only over the row as it was uploaded: a row the
//! technician changed meanwhile keeps its data. The entity's inserter offers these writes when it
//! can; the workers fall back to plain pushes and repository updates otherwise.
template <typename T>
class IUploadReplyWriter
{
public:
    virtual ~IUploadReplyWriter() = default;

    //! Writes the server's row (its status already set) over the local row when the local row
    //! still equals `uploaded`; otherwise keeps the local data and takes only the server's
    //! version, turning the status `insertStatus` into `updateStatus` (the row now exists on the
    //! server, so a later edit goes up as an update). A local row deleted meanwhile leaves the
    //! server's row as a deletion (status `deleteStatus`), so the server's row is deleted too.
    [[nodiscard]] virtual QCoro::Task<void> StoreUploadReply(std::shared_ptr<T> reply, std::shared_ptr<T> uploaded,
                                                             QString insertStatus, QString updateStatus,
                                                             QString deleteStatus) = 0;
    //! Marks that a create with the body fingerprint `bodyHash` is about to be sent for the row,
    //! when the row is still stored with `insertStatus`; not marked, and nothing is to be sent,
    //! when it is not. Tells whether a create was sent before and the first one's fingerprint.
    [[nodiscard]] virtual QCoro::Task<EntityManagement::CreationMark> MarkCreationSent(std::shared_ptr<T> row,
                                                                                       QString insertStatus,
                                                                                       QString bodyHash) = 0;
    //! Forgets the marks of sent creates whose rows are no longer stored with `insertStatus`.
    [[nodiscard]] virtual QCoro::Task<void> ForgetSettledCreations(QString insertStatus) = 0;
    //! Deletes the local row when it still has the status it was uploaded with (the server
    //! reported the row deleted).
    [[nodiscard]] virtual QCoro::Task<void> DeleteUploaded(std::shared_ptr<T> uploaded) = 0;
    //! Writes the row's SyncError and nothing else.
    [[nodiscard]] virtual QCoro::Task<void> StoreSyncError(std::shared_ptr<T> row) = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
