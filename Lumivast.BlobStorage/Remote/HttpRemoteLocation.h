#pragma once

#include "Lumivast.BlobStorage/Remote/IRemoteLocation.h"

#include "Lumivast.Common/Net/Http/HttpClient.h"

namespace Lumivast::BlobStorage::Remote {

//! A remote store reached over HTTP: a location is an address of the client (absolute, or
//! relative to its base address). Loading is a GET whose reply must be a success; saving is a
//! multipart POST whose reply is answered whatever its status. The client sends the bodies from
//! memory, so a stored file is read whole before it goes out, and a loaded one arrives whole.
//! Safe for concurrent use.
class HttpRemoteLocation : public IRemoteLocation
{
public:
    //! The file name every saved part carries.
    static inline const QString FormFileName = QStringLiteral("anyfile");

    //! Throws ArgumentNullException ("httpClient") for a null client.
    explicit HttpRemoteLocation(Common::Net::Http::HttpClientPtr httpClient);

    //! Fails with HttpRequestException for a reply that is not a success.
    [[nodiscard]] QCoro::Task<std::unique_ptr<QIODevice>> Load(QString location,
                                                               std::stop_token ct = {}) override;
    //! One part: the stream's bytes under the field name and the file name "anyfile", in a
    //! "multipart/form-data" body whose boundary is a new GUID.
    [[nodiscard]] QCoro::Task<Common::Net::Http::HttpResponsePtr> SaveAsFormData(
        QString location, std::shared_ptr<QIODevice> stream, QString formFieldName,
        std::stop_token ct = {}) override;

private:
    Common::Net::Http::HttpClientPtr _httpClient;
};

} // namespace Lumivast::BlobStorage::Remote
