#pragma once

// Helpers of the blob transfer tests against the reference server.

#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/Crc32BlobHashFunction.h"
#include "tests/support/TemporaryBlobFolder.h"

#include "tools/ReferenceServer/Server.h"

#include <chrono>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::Testing {

//! The checksum the engine computes for a file of these bytes.
inline QString Crc(const QByteArray& bytes)
{
    Lumivast::Testing::TemporaryBlobFolder scratch;
    scratch.Write(QStringLiteral("f"), bytes);
    return Crc32BlobHashFunction::ComputeHashInternal(scratch.FilePath(QStringLiteral("f")));
}

//! The ids of the blob files the server was asked for, in order.
inline std::vector<QString> BlobDownloads(const ReferenceServer::Server& server)
{
    std::vector<QString> ids;
    const QString prefix = QStringLiteral("api/blobs/raw/");
    for (const auto& request : server.RequestLog())
        if (request.Method == QStringLiteral("GET") && request.RelativePath().startsWith(prefix))
            ids.push_back(request.RelativePath().mid(prefix.size()));
    return ids;
}

//! Every blob transfer with that method is hit by the fault from now on.
inline void FaultBlobTransfers(ReferenceServer::Server& server, ReferenceServer::FaultKind kind, const QString& method,
                               std::chrono::milliseconds delay = {})
{
    ReferenceServer::FaultRule rule;
    rule.Kind = kind;
    rule.Path = QStringLiteral("api/blobs/raw/*");
    rule.Method = method;
    rule.Times = 0;
    rule.Delay = delay;
    server.Faults().Add(rule);
}

} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices::Testing
