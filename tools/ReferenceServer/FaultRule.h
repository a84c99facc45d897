#pragma once

#include "tools/ReferenceServer/FaultKind.h"

#include <QJsonObject>
#include <QString>

#include <chrono>

namespace ReferenceServer {

//! One switch of fault injection: which requests it hits and what it does to them. A request
//! is hit by the first rule (in the order added) that matches it and still has hits left; at
//! most one fault applies to a request. Kinds that only make sense for some replies (paged
//! replies, blob transfers) match only those requests.
struct FaultRule
{
    FaultKind Kind = FaultKind::Status;
    //! The path without leading "/" and without query ("api/product-data/sync"); a trailing "*"
    //! matches every path that starts with the text before it; "/" matches only the base address
    //! itself (the reachability probe); empty matches every path.
    QString Path;
    //! "GET", "POST", ...; empty matches every method.
    QString Method;
    //! When > 0, only the request with that RequestRecord::Number.
    qint64 RequestNumber = 0;
    //! When > 0, only a paged request for that page (a request without "page" asks for page 1).
    int Page = 0;
    //! How many matching requests it hits; 0 hits every one.
    int Times = 1;

    //! FaultKind::Status and RefuseExistingId: the status to answer; FaultKind::EmptyReply: the
    //! status to answer when it is a success status.
    int Status = 500;
    //! FaultKind::Delay: how long to wait.
    std::chrono::milliseconds Delay{0};
    //! FaultKind::ForeignNextLink: scheme and host of the foreign links.
    QString ForeignOrigin = QStringLiteral("https://foreign.invalid");
    //! FaultKind::FillOnCreate: the fields the server sets on a new row.
    QJsonObject Fields;
};

} // namespace ReferenceServer
