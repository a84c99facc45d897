/*
 * Each lookup sends its argument through one helper that rejects null and lower-cases the rest,
 * then lets the base class search and passes its answer back unchanged.
 */
#include "Lumivast.Common/Types/StringBidirectionalDictionary.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::Common::Types {

namespace {

QString Lowered(const QString& value)
{
    // QString compares a null string equal to an empty one, so without this test null would be
    // looked up as if it were the empty key.
    if (value.isNull()) {
        throw System::NullReferenceException();
    }
    return value.toLower();
}

} // namespace

bool StringBidirectionalDictionary::ExistsInFirst(const QString& value) const
{
    return BidirectionalDictionary::ExistsInFirst(Lowered(value));
}

bool StringBidirectionalDictionary::ExistsInSecond(const QString& value) const
{
    return BidirectionalDictionary::ExistsInSecond(Lowered(value));
}

QString StringBidirectionalDictionary::GetSecondValue(const QString& value) const
{
    return BidirectionalDictionary::GetSecondValue(Lowered(value));
}

QString StringBidirectionalDictionary::GetFirstValue(const QString& value) const
{
    return BidirectionalDictionary::GetFirstValue(Lowered(value));
}

} // namespace Lumivast::Common::Types
