// reference-server: serves seed data on loopback so the application can run on one machine.
//   reference-server --seed tools/ReferenceServer/demo-seed.json [--port 8080] [--page-size 100]
//                    [--tls-certificate FILE --tls-key FILE | --tls-folder DIR] [--token-lifetime SECONDS]
// Stops on Ctrl+C (SIGINT) or SIGTERM.

#include "tools/ReferenceServer/RequestRecord.h"
#include "tools/ReferenceServer/Server.h"
#include "tools/ReferenceServer/TestCertificateAuthority.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <exception>

namespace {

// Reads in binary mode, so PEM text arrives byte for byte. An empty file gives an empty string
// without an error; a file that cannot be opened throws, which main turns into exit code 1.
std::string ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot read " + path.toStdString());
    return file.readAll().toStdString();
}

// Replaces any earlier content of the file. The default permissions suit certificates, which
// others may read; the private key passes its own narrower set.
void WriteFile(const QString& path, const std::string& text,
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther)
{
    QFile file(path);
    // The permissions go into open itself, so a newly created key file is restricted from its
    // first moment instead of after a later change. A write that takes fewer bytes than the text
    // has counts as a failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, permissions) || file.write(text.data(), qint64(text.size())) != qint64(text.size()))
        throw std::runtime_error("Cannot write " + path.toStdString());
}

//! The identity kept in the folder; made on first use by a new local authority, whose
//! certificate (ca.pem) the client then trusts. The key files are readable by the owner only.
ReferenceServer::TlsIdentity FolderIdentity(const QString& folder)
{
    const QDir dir(folder);
    const QString authority = dir.filePath(QStringLiteral("ca.pem"));
    const QString certificate = dir.filePath(QStringLiteral("server.pem"));
    const QString key = dir.filePath(QStringLiteral("server-key.pem"));
    // Certificate and key belong together, so when either is missing both are made anew. A new
    // authority is made with them and its key is not written here, so clients that trusted the
    // earlier ca.pem must take the new one.
    if (!QFile::exists(certificate) || !QFile::exists(key)) {
        // mkpath also succeeds when the folder exists already.
        if (!QDir().mkpath(folder))
            throw std::runtime_error("Cannot create " + folder.toStdString());
        const ReferenceServer::TestCertificateAuthority made;
        const ReferenceServer::TlsIdentity identity = made.IssueServerIdentity();
        WriteFile(authority, made.CertificatePem());
        WriteFile(certificate, identity.CertificatePem);
        WriteFile(key, identity.PrivateKeyPem, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    std::printf("TLS: clients trust %s\n", qPrintable(QDir::cleanPath(dir.absoluteFilePath(QStringLiteral("ca.pem")))));
    // Read back from disk even just after they were made, so a first run and a later run serve
    // exactly what the folder holds.
    return ReferenceServer::TlsIdentity{ReadFile(certificate), ReadFile(key)};
}

} // namespace

// Returns 0 after a stop signal, 1 when set-up or serving throws, and 2 when a numeric option
// cannot be used.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("reference-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local master-data server on loopback."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free one)."),
        QStringLiteral("port"), QStringLiteral("8080"));
    const QCommandLineOption hostOption(QStringLiteral("host"), QStringLiteral("Loopback address to bind to."),
        QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("JSON file with users, rows and blobs."),
        QStringLiteral("file"));
    const QCommandLineOption pageSizeOption(QStringLiteral("page-size"), QStringLiteral("Rows per page."),
        QStringLiteral("rows"), QStringLiteral("100"));
    const QCommandLineOption lifetimeOption(QStringLiteral("token-lifetime"),
        QStringLiteral("Seconds an access token is accepted."), QStringLiteral("seconds"), QStringLiteral("3600"));
    const QCommandLineOption certificateOption(QStringLiteral("tls-certificate"),
        QStringLiteral("PEM certificate (chain) to serve https with."), QStringLiteral("file"));
    const QCommandLineOption keyOption(QStringLiteral("tls-key"), QStringLiteral("PEM private key of the certificate."),
        QStringLiteral("file"));
    const QCommandLineOption folderOption(QStringLiteral("tls-folder"),
        QStringLiteral("Serve https with the certificate in this folder, made there (with ca.pem) when missing."),
        QStringLiteral("folder"));
    parser.addOptions({portOption, hostOption, seedOption, pageSizeOption, lifetimeOption, certificateOption, keyOption,
        folderOption});
    // Handles --help and unknown options by ending the process itself, so the code below sees only
    // options that parsed.
    parser.process(app);

    bool portOk = false;
    bool pageOk = false;
    bool lifetimeOk = false;
    ReferenceServer::ServerOptions options;
    options.Host = parser.value(hostOption);
    options.Port = parser.value(portOption).toInt(&portOk);
    options.PageSize = parser.value(pageSizeOption).toInt(&pageOk);
    options.AccessTokenLifetime = std::chrono::seconds(parser.value(lifetimeOption).toLongLong(&lifetimeOk));
    // Port 0 passes, since it asks for any free port. Text such as "80a" fails the conversion and
    // ends here.
    if (!portOk || !pageOk || !lifetimeOk || options.PageSize < 1) {
        std::fprintf(stderr, "--port, --page-size and --token-lifetime take whole numbers (page size at least 1)\n");
        return 2;
    }
    // Runs on the server's worker threads, so each request is printed with a single printf call.
    // The "?" is added only when there is a query, as in "3 GET /api/products/sync?page=2 -> 200".
    options.OnRequest = [](const ReferenceServer::RequestRecord& record) {
        std::printf("%lld %s %s%s%s -> %d\n", static_cast<long long>(record.Number), qPrintable(record.Method),
            qPrintable(record.Path), record.Query.isEmpty() ? "" : "?", qPrintable(record.Query), record.Status);
        std::fflush(stdout);
    };

    // Block the stop signals before any thread starts, so only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit the mask of the thread that creates them. A signal that comes before sigwait
    // stays pending, so an early Ctrl+C still ends in an orderly stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        // Differs only when exactly one of the two was given.
        if (parser.isSet(certificateOption) != parser.isSet(keyOption))
            throw std::runtime_error("--tls-certificate and --tls-key go together");
        if (parser.isSet(certificateOption) && parser.isSet(folderOption))
            throw std::runtime_error("--tls-folder replaces --tls-certificate and --tls-key");
        if (parser.isSet(folderOption))
            options.Tls = FolderIdentity(parser.value(folderOption));
        if (parser.isSet(certificateOption))
            options.Tls = ReferenceServer::TlsIdentity{ReadFile(parser.value(certificateOption)), ReadFile(parser.value(keyOption))};
        // The server keeps its own copy of the options, so Tls and OnRequest have to be set before
        // this line.
        ReferenceServer::Server server(options);
        // Seeded before Start, so the first request already finds the data.
        if (parser.isSet(seedOption))
            server.LoadSeedFile(parser.value(seedOption));
        server.Start();
        // BaseUrl reads the port that was really bound, so it is right only after Start; with
        // --port 0 this line is how the user learns the number.
        std::printf("Serving on %s (Ctrl+C stops)\n", qPrintable(server.BaseUrl()));
        std::fflush(stdout);
        int received = 0;
        sigwait(&stopSignals, &received);
        server.Stop();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "reference-server: %s\n", error.what());
        return 1;
    }
    return 0;
}
