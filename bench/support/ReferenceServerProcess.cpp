/*
 * Runs the server program as a child process whose output goes to files in a temporary folder, and
 * talks to it only through those files. The constructor has the seed written, starts the program
 * and polls its log until the first line gives the address; RequestLines later reads the same log
 * for the answered requests.
 */
#include "bench/support/ReferenceServerProcess.h"

#include <QFile>

#include <stdexcept>

namespace Bench {

namespace {

const QString LogName = QStringLiteral("server.log");

} // namespace

ReferenceServerProcess::ReferenceServerProcess(const std::function<void(const QString& seedPath)>& writeSeed, int pageSize)
{
    const QString seed = _folder.filePath(QStringLiteral("seed.json"));
    writeSeed(seed);
    const QString log = _folder.filePath(LogName);
    // The files must be set before start. They also serve as the channel back: nobody has to drain
    // a pipe while a benchmark runs.
    _process.setStandardOutputFile(log);
    _process.setStandardErrorFile(_folder.filePath(QStringLiteral("server.err")));
    _process.start(QStringLiteral(REFERENCE_SERVER_PROGRAM),
                   {QStringLiteral("--seed"), seed, QStringLiteral("--port"), QStringLiteral("0"),
                    QStringLiteral("--page-size"), QString::number(pageSize)});
    // A large seed takes the program a while to read (minutes for a million rows on a busy
    // machine); its first line names the address.
    for (int i = 0; i < 6000 && _baseUrl.isEmpty() && _process.state() != QProcess::NotRunning; ++i) {
        // Up to 6000 rounds of 100 ms make a limit of about ten minutes.
        _process.waitForFinished(100); // a program that stops ends the wait
        QFile file(log);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray first = file.readLine();
            if (first.startsWith("Serving on "))
                _baseUrl = QString::fromUtf8(first.mid(11).split(' ').front());
        }
    }
    if (_baseUrl.isEmpty()) {
        // The destructor does not run when the constructor throws, so the process has to be ended
        // here.
        _process.kill();
        _process.waitForFinished(5000);
        throw std::runtime_error("the reference server did not start");
    }
}

ReferenceServerProcess::~ReferenceServerProcess()
{
    _process.terminate();
    // The wait comes before the members go, so the program can end while its folder still exists.
    _process.waitForFinished(5000);
}

QStringList ReferenceServerProcess::RequestLines() const
{
    QFile file(_folder.filePath(LogName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The address line has no " -> " and so is left out.
    QStringList lines;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.contains(" -> "))
            lines.append(QString::fromUtf8(line));
    return lines;
}

} // namespace Bench
