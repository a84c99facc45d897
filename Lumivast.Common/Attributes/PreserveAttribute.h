#pragma once

namespace Lumivast::Common::Attributes {

//! Marks a type or member that a build step stripping uncalled code must keep. It has no
//! behaviour at run time.
struct PreserveAttribute
{
    PreserveAttribute() = default;

    bool AllMembers = false;
    bool Conditional = false;
};

} // namespace Lumivast::Common::Attributes
