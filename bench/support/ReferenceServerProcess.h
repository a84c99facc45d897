#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace Bench {

//! The reference-server program as a process of its own, serving a seed file written for it:
//! the benchmark process's peak memory is then the client's alone, the server's row store would
//! otherwise dominate it. The program logs each request it answers; RequestLines reads them.
class ReferenceServerProcess
{
public:
    //! Lets `writeSeed` write the seed file at the path it is given, then starts the program on a
    //! free port with that many rows per page; throws std::runtime_error when it does not come up.
    ReferenceServerProcess(const std::function<void(const QString& seedPath)>& writeSeed, int pageSize);
    //! Stops the program.
    ~ReferenceServerProcess();
    ReferenceServerProcess(const ReferenceServerProcess&) = delete;
    ReferenceServerProcess& operator=(const ReferenceServerProcess&) = delete;

    //! "http://127.0.0.1:{port}/".
    [[nodiscard]] const QString& BaseUrl() const noexcept { return _baseUrl; }
    //! The requests answered so far, in order, as the program logs them:
    //! "{number} {method} /{path}[?{query}] -> {status}".
    [[nodiscard]] QStringList RequestLines() const;

private:
    QTemporaryDir _folderHolder;
    QDir _folder{_folderHolder.path()};
    QProcess _process;
    QString _baseUrl;
};

} // namespace Bench
