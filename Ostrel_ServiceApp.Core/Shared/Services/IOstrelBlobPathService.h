#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The application's access to blob files beyond the engine's blob folder contract.
class IOstrelBlobPathService
{
public:
    virtual ~IOstrelBlobPathService() = default;
    //! The bytes of the file at the full path, or none when it cannot be read (reported, not
    //! raised).
    [[nodiscard]] virtual QCoro::Task<std::optional<QByteArray>> ReadFile(QString filepath) = 0;
    //! Deletes the file `fileName` of the folder; never fails (a failure is reported).
    [[nodiscard]] virtual QCoro::Task<> Delete(QString folderPath, QString fileName) = 0;

protected:
    IOstrelBlobPathService() = default;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
