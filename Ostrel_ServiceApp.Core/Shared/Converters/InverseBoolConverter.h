#pragma once

#include <QVariant>

namespace Ostrel_ServiceApp::Core::Shared::Converters {

//! The negation of a boolean value (`!value` in QML).
class InverseBoolConverter
{
public:
    [[nodiscard]] bool Convert(const QVariant& value) const;
    //! Throws NotImplementedException.
    [[noreturn]] QVariant ConvertBack(const QVariant& value) const;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Converters
