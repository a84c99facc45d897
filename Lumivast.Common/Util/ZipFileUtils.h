#pragma once

#include <QString>

#include <QCoroTask>

namespace Lumivast::Common::Util {

//! Packs folders into ZIP archives. Stateless; callable from any thread that runs an event loop.
class ZipFileUtils
{
public:
    ZipFileUtils() = delete;

    //! Writes, on a background thread, a ZIP archive of everything below `directory` to
    //! `zipDestinationPath`: entry names relative to `directory` with "/" between folders, the
    //! folder itself not included, empty sub-folders as folder entries, default compression.
    //! An existing archive file is never overwritten: the task fails with IOException.
    [[nodiscard]] static QCoro::Task<void> CreateFromDirectory(QString directory,
                                                               QString zipDestinationPath);
};

} // namespace Lumivast::Common::Util
