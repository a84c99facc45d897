#pragma once

#include "Lumivast.Common/Linq/Expressions/ExpressionValue.h"
#include "Lumivast.Common/System/TypeName.h"

#include <QString>

#include <functional>
#include <optional>
#include <typeinfo>

namespace Lumivast::Common::Linq::Expressions {

//! The target of a conversion node: its type and how a value becomes one of that type. For an
//! optional target the value is converted to the underlying type; none stays none. A target
//! that is no value type (a record, a base class) leaves the value unchanged.
class TypeConversion
{
public:
    using Function = std::function<ExpressionValue(const ExpressionValue&)>;

    TypeConversion(const std::type_info& targetType, QString targetName, Function convert)
        : _targetType(&targetType), _targetName(std::move(targetName)), _convert(std::move(convert))
    {
    }

    template <typename U>
    [[nodiscard]] static TypeConversion To()
    {
        return TypeConversion(typeid(U), System::ShortTypeName(typeid(U)), [](const ExpressionValue& value) {
            using Target = typename Underlying<U>::Type;
            if constexpr (requires(const ExpressionValue& v) { ExpressionValueTraits<Target>::FromValue(v); }) {
                return value.IsNull() ? ExpressionValue() : ExpressionValue::From(value.To<Target>());
            } else {
                // A conversion between record or object types leaves the value as it is.
                return value;
            }
        });
    }

    [[nodiscard]] const std::type_info& TargetType() const noexcept { return *_targetType; }
    [[nodiscard]] const QString& TargetName() const noexcept { return _targetName; }
    //! The value converted; none stays none.
    [[nodiscard]] ExpressionValue Apply(const ExpressionValue& value) const { return _convert(value); }

private:
    template <typename U>
    struct Underlying
    {
        using Type = U;
    };
    template <typename U>
    struct Underlying<std::optional<U>>
    {
        using Type = U;
    };

    const std::type_info* _targetType;
    QString _targetName;
    Function _convert;
};

} // namespace Lumivast::Common::Linq::Expressions
