#pragma once

#include <QString>

namespace Lumivast::Common {

//! Checks of user input.
class Validation
{
public:
    Validation() = delete;

    //! One "@" with word characters, "-", "+", "." and "'" around it and at least one "." after
    //! it, letter case ignored; false for a null, empty or white-space text.
    [[nodiscard]] static bool IsValidEmailAddress(const QString& address);
};

} // namespace Lumivast::Common
