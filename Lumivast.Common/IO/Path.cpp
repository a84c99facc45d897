#include "Lumivast.Common/IO/Path.h"

namespace Lumivast::Common::IO {

QString Path::GetFileName(const QString& path)
{
    if (path.isNull())
        return QString();
    for (qsizetype i = path.size(); i > 0; --i) {
        const QChar c = path[i - 1];
        if (c == DirectorySeparatorChar || c == AltDirectorySeparatorChar)
            return path.mid(i);
    }
    return path;
}

} // namespace Lumivast::Common::IO
