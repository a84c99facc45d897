#pragma once

#include <QVariant>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

//! QML's view of an optional number: null when absent.
template <typename T>
[[nodiscard]] QVariant ToVariant(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

//! The optional number a QML binding writes: null, an invalid value, no number, a whole number
//! out of the range of T, or a fraction for a whole-number T give none.
template <typename T>
[[nodiscard]] std::optional<T> FromVariant(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    if constexpr (std::is_integral_v<T>) {
        if (number != std::trunc(number) || number < double(std::numeric_limits<T>::min()) ||
            number > double(std::numeric_limits<T>::max()))
            return std::nullopt;
    }
    return T(number);
}

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels
