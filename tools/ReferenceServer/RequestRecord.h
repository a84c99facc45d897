#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace ReferenceServer {

//! One request as the server received it, in the order of arrival.
struct RequestRecord
{
    //! 1 for the first request the server received, counted over its whole life (ClearRequestLog
    //! does not reset it); a fault rule's RequestNumber refers to it.
    qint64 Number = 0;
    QString Method;
    //! The path as sent, with its leading "/" and without the query ("/api/product-data/sync").
    QString Path;
    //! The query without "?" ("version=17&page=2"); empty when there was none.
    QString Query;
    //! Every header line in the order received; names as sent.
    QList<QPair<QString, QString>> Headers;
    //! Length of the request body in bytes.
    qint64 BodySize = 0;
    //! Status of the reply; 0 while the reply is being produced, and for a dropped connection
    //! the status its headers announced.
    int Status = 0;

    //! The value of the first header of that name (names compared without regard to case);
    //! a null QString when there is none.
    [[nodiscard]] QString Header(const QString& name) const;
    //! Every value of the headers of that name, in order.
    [[nodiscard]] QStringList HeaderValues(const QString& name) const;
    [[nodiscard]] bool HasHeader(const QString& name) const;
    //! The path without its leading "/" ("api/product-data/sync").
    [[nodiscard]] QString RelativePath() const;
};

} // namespace ReferenceServer
