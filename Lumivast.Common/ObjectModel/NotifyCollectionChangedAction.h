#pragma once

namespace Lumivast::Common::ObjectModel {

//! What changed in an observable list.
enum class NotifyCollectionChangedAction
{
    Add = 0,
    Remove = 1,
    Replace = 2,
    Move = 3,
    //! The content changed too much to describe; read it again.
    Reset = 4,
};

} // namespace Lumivast::Common::ObjectModel
