#pragma once

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.ContentModel/Querying/SortDirection.h"

#include <QString>

#include <utility>

namespace Lumivast::ContentModel::Querying {

//! One sort key: a public property of the sorted items and its direction. Immutable.
class PropertySortExpression
{
public:
    //! Throws ArgumentNullException("propertyName") for a null name.
    explicit PropertySortExpression(QString propertyName,
                                    SortDirection direction = SortDirection::Ascending)
        : _propertyName(std::move(propertyName))
        , _direction(direction)
    {
        if (_propertyName.isNull())
            throw Common::System::ArgumentNullException(QStringLiteral("propertyName"));
    }

    [[nodiscard]] const QString& PropertyName() const noexcept { return _propertyName; }
    [[nodiscard]] SortDirection Direction() const noexcept { return _direction; }

private:
    QString _propertyName;
    SortDirection _direction;
};

} // namespace Lumivast::ContentModel::Querying
