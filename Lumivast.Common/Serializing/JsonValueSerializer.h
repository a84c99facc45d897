#pragma once

#include "Lumivast.Common/Serializing/IValueSerializer.h"
#include "Lumivast.Common/Serializing/JsonSerializerSettings.h"

#include <optional>

namespace Lumivast::Common::Serializing {

//! Values as compact JSON text (UTF-8 when stored as bytes). Records are objects under their
//! members' names in declaration order; the forms of the other types are listed in ValueCodec.h:
//!
//!     {"$type":"Ns.Mould","Name":"M-17","Price":"1234.50","Tags":{"$type":"QList<QString>",
//!      "$values":["steel",null]},"Limits":{"$type":"QMap<QString, int>","max":40},"Main":null}
//!
//! Type names are the dotted full C++ type names. Decimals travel as strings, so every digit
//! survives; 64-bit integers as exact numbers (unsigned ones above the signed range as strings).
//!
//! By default every object and every collection carries its type name, as "$type" (collections
//! as {"$type": ..., "$values": [...]}), and reading accepts a type name only where it names the
//! requested type, or a type allowed with AllowType where a pointer to its base is declared; any
//! other type name fails the read. The text never makes the serializer create a type it was not
//! told about. Malformed text throws JsonReaderException, text that does not fit the type
//! JsonSerializationException. Serializing a pointer whose run-time type is neither the declared
//! one nor allowed throws InvalidOperationException (writing only its declared part would lose
//! the rest). Configure before sharing; then safe to use from several threads.
class JsonValueSerializer : public IValueSerializer
{
public:
    //! Type names on everywhere; records already held by members are filled in place.
    JsonValueSerializer();

    //! Nothing means the defaults: no type names written or checked.
    [[nodiscard]] const std::optional<JsonSerializerSettings>& Settings() const noexcept { return _settings; }
    void SetSettings(std::optional<JsonSerializerSettings> settings) { _settings = std::move(settings); }

    //! Allows R where a std::shared_ptr to one of `Bases` is declared (see ValueTypeRegistry).
    //! Creates default settings first when there are none.
    template <typename R, typename... Bases>
    JsonValueSerializer& AllowType()
    {
        if (!_settings) {
            _settings.emplace();
        }
        _settings->AllowedTypes.Allow<R, Bases...>();
        return *this;
    }

protected:
    [[nodiscard]] ValueWriteContext WriteContext() const override;
    [[nodiscard]] ValueReadContext ReadContext() const override;
    [[nodiscard]] QString WriteText(const ValueNode& node) const override;
    [[nodiscard]] ValueNode ReadText(const QString& text, const QString& elementName) const override;
    [[noreturn]] void ThrowReadFailure(std::exception_ptr inner) const override;

private:
    std::optional<JsonSerializerSettings> _settings;
};

} // namespace Lumivast::Common::Serializing
