#include "Lumivast.Common/Serializing/Json/JsonConverter.h"

#include "Lumivast.Common/Serializing/detail/JsonDocumentText.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace Lumivast::Common::Serializing::Json {

QJsonValue JsonConverter::Parse(const QByteArray& text)
{
    // QJsonDocument holds only an object or an array, so the text is read as the one element of
    // an array around it; that also admits a bare number, string or literal at the top.
    QByteArrayView body(text);
    if (body.startsWith("\xEF\xBB\xBF"))
        body = body.sliced(3);
    QByteArray wrapped;
    wrapped.reserve(body.size() + 2);
    wrapped.append('[').append(body).append(']');
    QJsonParseError error;
    const QJsonDocument document = Serializing::detail::ParseJsonDocument(wrapped, error);
    if (error.error != QJsonParseError::NoError)
        throw System::FormatException(QStringLiteral("Invalid JSON text at offset %1: %2.")
                                          .arg(std::max(0, error.offset - 1))
                                          .arg(error.errorString()));
    const QJsonArray array = document.array();
    if (array.size() != 1)
        throw System::FormatException(array.isEmpty()
                                          ? QStringLiteral("Invalid JSON text: it holds no value.")
                                          : QStringLiteral("Invalid JSON text: it holds more than one value."));
    return array.at(0);
}

} // namespace Lumivast::Common::Serializing::Json
