#pragma once

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.ContentModel/Querying/PropertySortExpression.h"
#include "Lumivast.ContentModel/Querying/SortDirection.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace Lumivast::ContentModel::Querying {

//! An ordered list of sort keys; the first key decides, later keys order the ties of the keys
//! before them. Built like an immutable value: every `OrderBy` returns a copy with the key added.
//! `SortStatement<TImplementation>` is the base of a concrete class `TImplementation` (creatable
//! without arguments); `SortStatement<>` is the plain statement. Not synchronised.
template <typename... TImplementation>
class SortStatement;

template <typename TImplementation>
class SortStatement<TImplementation>
{
public:
    using Expression = std::shared_ptr<const PropertySortExpression>;

    SortStatement() = default;
    virtual ~SortStatement() = default;
    SortStatement(const SortStatement&) = default;
    SortStatement& operator=(const SortStatement&) = default;

    [[nodiscard]] const std::vector<Expression>& Expressions() const noexcept { return _expressions; }
    void SetExpressions(std::vector<Expression> expressions) { _expressions = std::move(expressions); }

    //! ArgumentNullException("propertyName") for a null name.
    [[nodiscard]] TImplementation OrderBy(const QString& propertyName, SortDirection direction) const
    {
        if (propertyName.isNull())
            throw Common::System::ArgumentNullException(QStringLiteral("propertyName"));
        return OrderBy(std::make_shared<const PropertySortExpression>(propertyName, direction));
    }
    [[nodiscard]] TImplementation OrderByDescending(const QString& propertyName) const
    {
        return OrderBy(propertyName, SortDirection::Descending);
    }
    //! ArgumentNullException("sortExpression") for null.
    [[nodiscard]] TImplementation OrderBy(Expression sortExpression) const
    {
        if (!sortExpression)
            throw Common::System::ArgumentNullException(QStringLiteral("sortExpression"));
        TImplementation copy = Clone();
        static_cast<SortStatement&>(copy)._expressions.push_back(std::move(sortExpression));
        return copy;
    }

    [[nodiscard]] bool Any() const noexcept { return !_expressions.empty(); }

    //! A new statement with a new list holding the same keys.
    [[nodiscard]] virtual TImplementation Clone() const
    {
        TImplementation copy;
        static_cast<SortStatement&>(copy)._expressions = _expressions;
        return copy;
    }

private:
    std::vector<Expression> _expressions;
};

//! The plain sort statement.
template <>
class SortStatement<> final : public SortStatement<SortStatement<>>
{
};

} // namespace Lumivast::ContentModel::Querying
