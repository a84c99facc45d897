/*
 * Serves blobs from memory to a client under test, over real HTTP. A test fills the store with Put
 * or lets the client upload, then reads back what was requested or sent. Handlers run on the
 * server's threads while the test reads from its own, so one mutex guards the blobs and both
 * records, and the two settings are atomics.
 */
#pragma once

#include "tests/support/LocalHttpServer.h"

#include "Lumivast.Common/Net/Http/HttpClient.h"
#include "Lumivast.Common/Net/Http/QtClientHandler.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Lumivast::Testing {

//! A blob store on loopback with the server's blob endpoint: GET "/api/blobs/raw/{id}" answers
//! the stored bytes (404 for none), POST "/api/blobs/raw/{id}" stores the file of the multipart
//! part "content" and answers UploadStatus. Every upload is recorded with its part.
class LocalBlobServer
{
public:
    static inline const QString BlobPath = QStringLiteral("/api/blobs/raw/");

    // One part of an upload request; a request with two parts leaves two entries with the same Id.
    struct Upload
    {
        std::string Id;
        std::string FieldName;
        std::string FileName;
        std::string Content;
        // Taken from the request, so for a form it is the multipart type with its boundary, not
        // the part's own type.
        std::string ContentType;
    };

    LocalBlobServer()
        : _server([this](LocalHttpServer& local) { Install(local); })
    {
    }

    // Ids are compared as text, so this one must be spelled as in the requested path. A second Put
    // replaces the bytes.
    void Put(const QString& id, const QByteArray& bytes)
    {
        std::lock_guard lock(_mutex);
        _blobs[id.toStdString()] = bytes.toStdString();
    }
    [[nodiscard]] std::vector<Upload> Uploads() const
    {
        std::lock_guard lock(_mutex);
        return _uploads;
    }
    //! The ids of the downloads, in the order they were asked for.
    [[nodiscard]] std::vector<std::string> Downloads() const
    {
        std::lock_guard lock(_mutex);
        return _downloads;
    }
    [[nodiscard]] QString Location(const QUuid& id) const
    {
        return _server.Url(BlobPath.mid(1) + id.toString(QUuid::WithoutBraces));
    }
    [[nodiscard]] LocalHttpServer& Local() { return _server; }

    std::atomic<int> UploadStatus{201};
    //! How long each download waits before it answers.
    std::atomic<int> DownloadDelayMs{0};

    //! A client over the platform handler.
    [[nodiscard]] static Common::Net::Http::HttpClientPtr MakeClient()
    {
        return std::make_shared<Common::Net::Http::HttpClient>(std::make_shared<Common::Net::Http::QtClientHandler>());
    }

private:
    // Runs while _server is still being constructed, so it works on the reference it is given.
    void Install(LocalHttpServer& local)
    {
        httplib::Server& server = local.Server();
        server.Get(R"(/api/blobs/raw/([^/]+))", [this, &local](const httplib::Request& request,
                                                                httplib::Response& response) {
            {
                // Recorded before the delay, so a test can see a download that is still waiting.
                // The lock ends with this block and is not held during the sleep.
                std::lock_guard lock(_mutex);
                _downloads.push_back(request.matches[1]);
            }
            if (DownloadDelayMs > 0)
                local.SleepUnlessStopping(std::chrono::milliseconds(DownloadDelayMs.load()));
            // Looked up after the delay, so a blob put meanwhile is found.
            std::lock_guard lock(_mutex);
            const auto found = _blobs.find(request.matches[1]);
            if (found == _blobs.end()) {
                response.status = 404;
                response.set_content("no such blob", "text/plain");
                return;
            }
            response.set_content(found->second, "application/octet-stream");
        });
        server.Post(R"(/api/blobs/raw/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(_mutex);
            for (const auto& [field, file] : request.files)
                _uploads.push_back(Upload{request.matches[1], field, file.filename, file.content,
                                          request.get_header_value("Content-Type")});
            // Stored whatever UploadStatus is: with 500 the client sees a failure, yet a later
            // download finds the blob.
            if (request.has_file("content"))
                _blobs[request.matches[1]] = request.get_file_value("content").content;
            response.status = UploadStatus;
            // A 204 carries no body.
            if (response.status != 204)
                response.set_content("stored", "text/plain");
        });
    }

    mutable std::mutex _mutex;
    std::map<std::string, std::string> _blobs;
    std::vector<Upload> _uploads;
    std::vector<std::string> _downloads;
    // Declared last because its constructor starts the serving thread, which uses the members
    // above; it is also destroyed first, joining that thread while they still exist.
    LocalHttpServer _server;
};

} // namespace Lumivast::Testing
