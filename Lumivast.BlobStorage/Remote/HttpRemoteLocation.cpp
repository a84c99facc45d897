/*
 * Turns loads and saves into requests of one shared HTTP client. Load wraps the bytes of a GET in
 * an in-memory device, while SaveAsFormData wraps a device in a one-part form and leaves judging
 * the reply's status to its caller, as RemoteBlobSink does with 201.
 */
#include "Lumivast.BlobStorage/Remote/HttpRemoteLocation.h"

#include "Lumivast.Common/Net/Http/MultipartFormDataContent.h"
#include "Lumivast.Common/Net/Http/StreamContent.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QBuffer>

namespace Lumivast::BlobStorage::Remote {

using Common::Net::Http::HttpResponsePtr;
using Common::Net::Http::MultipartFormDataContent;
using Common::Net::Http::StreamContent;

HttpRemoteLocation::HttpRemoteLocation(Common::Net::Http::HttpClientPtr httpClient)
    : _httpClient(std::move(httpClient))
{
    if (!_httpClient)
        throw Common::System::ArgumentNullException(QStringLiteral("httpClient"));
}

QCoro::Task<std::unique_ptr<QIODevice>> HttpRemoteLocation::Load(QString location, std::stop_token ct)
{
    // The coroutine frame holds its own reference, so the client lives until the request ends,
    // even if this object is destroyed while the coroutine is suspended.
    const Common::Net::Http::HttpClientPtr client = _httpClient;
    QByteArray bytes = co_await client->GetByteArrayAsync(location, std::move(ct));
    auto stream = std::make_unique<QBuffer>();
    // The data must be set before the open, because QBuffer ignores setData while it is open.
    stream->setData(std::move(bytes));
    if (!stream->open(QIODevice::ReadOnly))
        throw Common::System::IOException(stream->errorString());
    co_return stream;
}

QCoro::Task<HttpResponsePtr> HttpRemoteLocation::SaveAsFormData(QString location,
                                                                std::shared_ptr<QIODevice> stream,
                                                                QString formFieldName,
                                                                std::stop_token ct)
{
    const Common::Net::Http::HttpClientPtr client = _httpClient;
    auto content = std::make_shared<MultipartFormDataContent>();
    content->Add(std::make_shared<StreamContent>(std::move(stream)), formFieldName, FormFileName);
    co_return co_await client->PostAsync(location, std::move(content), std::move(ct));
}

} // namespace Lumivast::BlobStorage::Remote
