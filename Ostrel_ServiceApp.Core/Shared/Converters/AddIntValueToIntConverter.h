#pragma once

#include <QVariant>

namespace Ostrel_ServiceApp::Core::Shared::Converters {

//! Adds the integer that the parameter's text reads as to a 32-bit integer value; any other value,
//! or a parameter that is absent or no integer, gives the value back unchanged. The sum wraps
//! round on overflow. `Inverse` exists for the markup but does not change the addition.
class AddIntValueToIntConverter
{
public:
    bool Inverse = false;

    [[nodiscard]] QVariant Convert(const QVariant& value, const QVariant& parameter) const;
    //! Throws NotImplementedException.
    [[noreturn]] QVariant ConvertBack(const QVariant& value, const QVariant& parameter) const;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Converters
