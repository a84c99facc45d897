#pragma once

#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::Common::Serializing {

// The failures of the value serializers' JSON form.

//! Root of the JSON failures.
class JsonException : public System::Exception
{
public:
    using Exception::Exception;

protected:
    [[nodiscard]] QString DefaultMessage() const override
    {
        return QStringLiteral("An error occurred while handling JSON.");
    }
};
//! Malformed JSON text.
LUMIVAST_DECLARE_EXCEPTION(JsonReaderException, JsonException, "Error reading JSON text.");
//! Well-formed JSON that does not fit the requested type, a type name that is not allowed, a
//! token a converter cannot read.
LUMIVAST_DECLARE_EXCEPTION(JsonSerializationException, JsonException,
                           "An error occurred during JSON serialization or deserialization.");

} // namespace Lumivast::Common::Serializing
