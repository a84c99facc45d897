/*
 * Runs blob file work on a background thread while the calling coroutine waits. Each job owns its
 * inputs, and results come back through a shared pointer that is read after the await. Failures in
 * saving or in opening a folder reach the awaiting caller, whereas reading and deleting catch
 * theirs and pass them to the crash reporter.
 */
#include "Ostrel_ServiceApp.Desktop/Services/DesktopBlobPathService.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/ICrashReporter.h"

#include "Lumivast.Common/IO/Path.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Util/detail/RunInBackground.h"

#include <QFile>
#include <QFileInfo>

namespace Ostrel_ServiceApp::Desktop::Services {

using Lumivast::Common::Util::detail::RunInBackground;

DesktopBlobPathService::DesktopBlobPathService(
    LocalFolders folders, std::shared_ptr<Core::Shared::Services::ICrashReporter> crashReporter)
    : _folders(std::move(folders))
    , _crashReporter(std::move(crashReporter))
{
}

QCoro::Task<> DesktopBlobPathService::Save(QString folderPath, QString fileName, QByteArray stream)
{
    // The arguments move into the closure, so the job depends neither on this object nor on the
    // coroutine's parameters.
    auto work = RunInBackground([folderPath = std::move(folderPath), fileName = std::move(fileName),
                                 stream = std::move(stream)] {
        (void)LocalFolders::WriteFileReplacing(folderPath, fileName, stream);
    });
    co_await std::move(work);
}

QCoro::Task<QString> DesktopBlobPathService::GetPath()
{
    return CreateOrOpenPath(QString::fromLatin1(LocalFolders::BlobFolderName));
}

QCoro::Task<QString> DesktopBlobPathService::CreateOrOpenPath(QString folderName)
{
    // Shared by the job and this coroutine; it holds the result only once the await below has
    // finished.
    const auto path = std::make_shared<QString>();
    auto work = RunInBackground([folders = _folders, folderName = std::move(folderName), path] {
        *path = folders.CreateOrOpen(folderName);
    });
    co_await std::move(work);
    co_return *path;
}

QCoro::Task<std::optional<QByteArray>> DesktopBlobPathService::ReadFile(QString filepath)
{
    // Held locally so that a failure can still be reported if the service is destroyed while the
    // job runs.
    const std::shared_ptr<Core::Shared::Services::ICrashReporter> crashReporter = _crashReporter;
    const auto bytes = std::make_shared<QByteArray>();
    // Set only in the catch block; success returns from inside the try, so the report at the end
    // runs for failures alone.
    std::exception_ptr failure;
    try {
        auto work = RunInBackground([filepath = std::move(filepath), bytes] {
            QFile file(filepath);
            if (!file.open(QIODevice::ReadOnly))
                throw Lumivast::Common::System::FileNotFoundException(
                    QStringLiteral("Could not read %1: %2").arg(filepath, file.errorString()));
            *bytes = file.readAll();
        });
        co_await std::move(work);
        // An empty file gives an empty array, distinct from the nullopt returned when the file
        // cannot be opened.
        co_return *bytes;
    } catch (...) {
        failure = std::current_exception();
    }
    crashReporter->CaptureException(failure);
    co_return std::nullopt;
}

QCoro::Task<> DesktopBlobPathService::Delete(QString folderPath, QString fileName)
{
    const std::shared_ptr<Core::Shared::Services::ICrashReporter> crashReporter = _crashReporter;
    try {
        auto work = RunInBackground([folderPath = std::move(folderPath), fileName = std::move(fileName)] {
            // The name is checked before the path is built, so one with several components ends as
            // a reported failure and deletes nothing.
            const QString path = Lumivast::Common::IO::Path::Combine(
                folderPath, LocalFolders::RequireSingleComponent(fileName, QStringLiteral("fileName")));
            // A missing file counts as a failure and is reported, and so is a directory of that
            // name.
            if (!QFileInfo(path).isFile())
                throw Lumivast::Common::System::FileNotFoundException(
                    QStringLiteral("Could not find the file %1").arg(path));
            QFile file(path);
            if (!file.remove())
                throw Lumivast::Common::System::IOException(
                    QStringLiteral("Could not delete %1: %2").arg(path, file.errorString()));
        });
        co_await std::move(work);
    } catch (...) {
        crashReporter->CaptureException(std::current_exception());
    }
}

} // namespace Ostrel_ServiceApp::Desktop::Services
