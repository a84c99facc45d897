#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices {

//! The blob folder of the device; the platform head implements it.
class IBlobPathService
{
public:
    virtual ~IBlobPathService() = default;

    //! Writes the bytes as the file `fileName` in `folderPath`, replacing an existing file. The
    //! engine does not call it; the application stores new blob files with it.
    [[nodiscard]] virtual QCoro::Task<> Save(QString folderPath, QString fileName, QByteArray stream) = 0;
    //! The absolute path of the blob folder.
    [[nodiscard]] virtual QCoro::Task<QString> GetPath() = 0;

protected:
    IBlobPathService() = default;
    IBlobPathService(const IBlobPathService&) = default;
    IBlobPathService& operator=(const IBlobPathService&) = default;
};

using IBlobPathServicePtr = std::shared_ptr<IBlobPathService>;

} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices
