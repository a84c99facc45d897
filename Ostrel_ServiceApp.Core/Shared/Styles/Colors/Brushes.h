#pragma once

#include <QBrush>
#include <QString>

#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Styles::Colors {

//! Solid brushes of seven of the colours, keyed by the colour key plus "Brush"
//! ("BaseRedBrush"); there is none for BaseBlue or BaseBorder.
class Brushes
{
public:
    Brushes() = delete;

    //! None for a key that names no brush.
    [[nodiscard]] static std::optional<QBrush> Find(const QString& key);
};

} // namespace Ostrel_ServiceApp::Core::Shared::Styles::Colors
