#pragma once

#include "Lumivast.Common/Net/Http/HttpResponse.h"

#include <QCoro/QCoroTask>
#include <QIODevice>
#include <QString>

#include <memory>
#include <stop_token>

namespace Lumivast::BlobStorage::Remote {

//! A remote store of files addressed by location (URL text).
class IRemoteLocation
{
public:
    virtual ~IRemoteLocation() = default;

    //! The bytes stored at the location; fails when the store does not answer with them.
    [[nodiscard]] virtual QCoro::Task<std::unique_ptr<QIODevice>> Load(QString location,
                                                                       std::stop_token ct = {}) = 0;
    //! Sends the stream's bytes to the location as the form field `formFieldName` of a form and
    //! answers the store's reply as it is, whatever its status.
    [[nodiscard]] virtual QCoro::Task<Common::Net::Http::HttpResponsePtr> SaveAsFormData(
        QString location, std::shared_ptr<QIODevice> stream, QString formFieldName,
        std::stop_token ct = {}) = 0;

protected:
    IRemoteLocation() = default;
    IRemoteLocation(const IRemoteLocation&) = default;
    IRemoteLocation& operator=(const IRemoteLocation&) = default;
};

using IRemoteLocationPtr = std::shared_ptr<IRemoteLocation>;

} // namespace Lumivast::BlobStorage::Remote
