#pragma once

#include "Lumivast.Common.Sqlite/Database/RecordType.h"
#include "Lumivast.Common.Sqlite/Database/TableTraits.h"
#include "Lumivast.Common/Attributes/Attribute.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/TypeName.h"

#include <QString>

#include <memory>

namespace Lumivast::Common::Sqlite::Database {

//! The table annotation of a record type as the type registry carries it, so that the record
//! types of a module can be discovered. It is made from the record's TableTraits, which stay the
//! one source of the table's name and columns:
//!
//!     module.Add<Mould>().With(TableAttribute::Of<Mould>());
//!
//! Not inheritable: it names the record type it was made for, so a derived type declares its own.
class TableAttribute final : public Attributes::Attribute
{
public:
    //! The annotation of T. ArgumentException when T's table annotations have no table name
    //! (then T is no table of its module).
    template <typename T>
    [[nodiscard]] static std::shared_ptr<const TableAttribute> Of()
    {
        const TableAnnotations annotations = TableTraits<T>::Annotations();
        const std::optional<QString>& name = annotations.TableName();
        if (!name)
            throw System::ArgumentException(
                QStringLiteral("The type %1 carries no table annotation").arg(System::FullTypeName<T>()),
                QStringLiteral("T"));
        return std::make_shared<const TableAttribute>(*name, RecordType::Of<T>());
    }

    TableAttribute(QString name, RecordType record)
        : _name(std::move(name))
        , _record(std::move(record))
    {
    }

    //! The annotated table name; empty when the class name is the table name.
    [[nodiscard]] const QString& Name() const noexcept { return _name; }
    //! The record type whose table this is.
    [[nodiscard]] const RecordType& Record() const noexcept { return _record; }

    [[nodiscard]] bool IsInheritable() const noexcept override { return false; }

private:
    QString _name;
    RecordType _record;
};

} // namespace Lumivast::Common::Sqlite::Database
