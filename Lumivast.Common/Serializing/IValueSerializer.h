#pragma once

#include "Lumivast.Common/Serializing/ValueCodec.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QString>

#include <exception>

namespace Lumivast::Common::Serializing {

//! Turns a value of any supported type (see ValueCodec.h) into a text and back. The typed
//! operations are templates over a form-specific text writer and reader.
class IValueSerializer
{
public:
    virtual ~IValueSerializer() = default;

    template <typename T>
    [[nodiscard]] QString Serialize(const T& value) const
    {
        return WriteText(ToValueNode(value, WriteContext()));
    }

    template <typename T>
    [[nodiscard]] T Deserialize(const QString& value) const
    {
        const ValueNode node = ReadText(value, ValueElementName<T>());
        T result{};
        try {
            ReadValueNode(node, result, ReadContext());
        } catch (const System::FormatException&) {
            ThrowReadFailure(std::current_exception());
        }
        return result;
    }

protected:
    IValueSerializer() = default;
    IValueSerializer(const IValueSerializer&) = default;
    IValueSerializer& operator=(const IValueSerializer&) = default;

    [[nodiscard]] virtual ValueWriteContext WriteContext() const = 0;
    [[nodiscard]] virtual ValueReadContext ReadContext() const = 0;
    [[nodiscard]] virtual QString WriteText(const ValueNode& node) const = 0;
    //! `elementName` is the name the value's root element must have, where the form has one.
    [[nodiscard]] virtual ValueNode ReadText(const QString& text, const QString& elementName) const = 0;
    //! Throws the form's failure for a value that does not fit its type, with `inner` as cause.
    [[noreturn]] virtual void ThrowReadFailure(std::exception_ptr inner) const = 0;
};

} // namespace Lumivast::Common::Serializing
