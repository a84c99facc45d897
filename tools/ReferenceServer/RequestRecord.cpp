/*
 * Looks up the headers of a recorded request by scanning them in order without regard to case, and
 * strips the leading slashes from its path.
 */
#include "tools/ReferenceServer/RequestRecord.h"

namespace ReferenceServer {

QString RequestRecord::Header(const QString& name) const
{
    for (const auto& [key, value] : Headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QStringList RequestRecord::HeaderValues(const QString& name) const
{
    QStringList values;
    for (const auto& [key, value] : Headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            values.append(value);
    }
    return values;
}

bool RequestRecord::HasHeader(const QString& name) const
{
    for (const auto& header : Headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString RequestRecord::RelativePath() const
{
    qsizetype start = 0;
    // Skips every leading slash, so "//api/x" gives "api/x" and a path of nothing but slashes
    // gives an empty string.
    while (start < Path.size() && Path.at(start) == u'/')
        ++start;
    return Path.mid(start);
}

} // namespace ReferenceServer
