#pragma once

#include "Lumivast.Common.Sqlite/Database/TableMapping.h"

#include <compare>
#include <functional>
#include <memory>
#include <typeindex>

namespace Lumivast::Common::Sqlite::Database {

//! A mapped record type as a value: what lists of "record types" hold (the tables of a schema,
//! the types a create-tables call creates). Compares and hashes by the type.
class RecordType
{
public:
    template <typename T>
    [[nodiscard]] static RecordType Of()
    {
        return RecordType(typeid(T), &TableMapping::Get<T>);
    }

    [[nodiscard]] const std::type_info& TypeInfo() const noexcept { return *_type; }
    [[nodiscard]] std::type_index Index() const noexcept { return std::type_index(*_type); }
    //! The class name without namespace.
    [[nodiscard]] QString Name() const { return System::ShortTypeName(*_type); }
    //! The dotted full class name.
    [[nodiscard]] QString FullName() const { return System::FullTypeName(*_type); }
    //! The table mapping of the type with the given create flags.
    [[nodiscard]] std::shared_ptr<const TableMapping> Mapping(CreateFlags createFlags = CreateFlag::None) const
    {
        return _mapping(createFlags);
    }

    [[nodiscard]] bool operator==(const RecordType& other) const noexcept { return Index() == other.Index(); }
    [[nodiscard]] bool operator<(const RecordType& other) const noexcept { return Index() < other.Index(); }

private:
    using MappingFunction = std::shared_ptr<const TableMapping> (*)(CreateFlags);
    RecordType(const std::type_info& type, MappingFunction mapping) : _type(&type), _mapping(mapping) {}

    const std::type_info* _type;
    MappingFunction _mapping;
};

} // namespace Lumivast::Common::Sqlite::Database

template <>
struct std::hash<Lumivast::Common::Sqlite::Database::RecordType>
{
    std::size_t operator()(const Lumivast::Common::Sqlite::Database::RecordType& type) const noexcept
    {
        return std::hash<std::type_index>()(type.Index());
    }
};
