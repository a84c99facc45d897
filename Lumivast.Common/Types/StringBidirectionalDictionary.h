#pragma once

#include "Lumivast.Common/Types/BidirectionalDictionary.h"

#include <QString>

namespace Lumivast::Common::Types {

//! A text-to-text BidirectionalDictionary whose lookups lower-case their argument (locale-free)
//! first. Entries are stored as added, so only entries stored in lower case are found, whatever
//! the case of the argument. A null argument throws NullReferenceException.
class StringBidirectionalDictionary : public BidirectionalDictionary<QString, QString>
{
public:
    using BidirectionalDictionary::BidirectionalDictionary;

    [[nodiscard]] bool ExistsInFirst(const QString& value) const override;
    [[nodiscard]] bool ExistsInSecond(const QString& value) const override;
    [[nodiscard]] QString GetSecondValue(const QString& value) const override;
    [[nodiscard]] QString GetFirstValue(const QString& value) const override;
};

} // namespace Lumivast::Common::Types
