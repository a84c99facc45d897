#pragma once

#include <QString>

namespace Lumivast::Common::ObjectModel {

//! A property of an object changed; a list raises "Count" and "Item[]" (its indexer).
struct PropertyChangedEventArgs
{
    QString PropertyName;
};

} // namespace Lumivast::Common::ObjectModel
