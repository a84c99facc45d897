#pragma once

#include "Lumivast.Common/Net/Http/ByteArrayContent.h"

namespace Lumivast::Common::Net::Http {

//! A text body: the text's UTF-8 bytes (no byte-order mark) under Content-Type
//! "{mediaType}; charset=utf-8".
class StringContent : public ByteArrayContent
{
public:
    explicit StringContent(const QString& content,
                           const QString& mediaType = QStringLiteral("text/plain"));
};

} // namespace Lumivast::Common::Net::Http
