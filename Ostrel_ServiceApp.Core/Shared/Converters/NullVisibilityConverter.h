#pragma once

#include <QVariant>

namespace Ostrel_ServiceApp::Core::Shared::Converters {

//! Visible when the value is none (an invalid variant or a null object); `Inverse` turns that
//! round. An empty text is a value. In QML the same rule is `value === null`.
class NullVisibilityConverter
{
public:
    bool Inverse = false;

    [[nodiscard]] bool Convert(const QVariant& value) const;
    //! Throws NotImplementedException.
    [[noreturn]] QVariant ConvertBack(const QVariant& value) const;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Converters
