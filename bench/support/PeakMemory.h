#pragma once

#include <QByteArray>
#include <QFile>

namespace Bench {

//! The process's peak resident memory (VmHWM) in MB; -1 when it cannot be read.
inline double PeakMemoryMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return -1;
}

//! Starts the peak anew from the memory the process holds now (Linux: "5" to clear_refs), so a
//! run's peak does not include what was made before it; false when the kernel refuses.
inline bool ResetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

} // namespace Bench
