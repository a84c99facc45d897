/*
 * Implements the final step of a download, a rename that puts the staged file in the blob's place.
 */
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/FileSystemSynchronizer.h"

#include <filesystem>
#include <system_error>

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::detail {

void ReplaceFile(const QString& stagedPath, const QString& targetPath)
{
    // With an error code, rename reports failure without throwing its own exception type.
    std::error_code error;
    // rename replaces an existing target atomically on POSIX and on Windows.
    std::filesystem::rename(std::filesystem::path(stagedPath.toStdU16String()),
                            std::filesystem::path(targetPath.toStdU16String()), error);
    // The staged file is not removed here; the synchronizer's download loop does that.
    if (error)
        throw Common::System::IOException(QStringLiteral("Could not move the downloaded file '%1' to '%2': %3")
                                              .arg(stagedPath, targetPath, QString::fromStdString(error.message())));
}

} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::detail
