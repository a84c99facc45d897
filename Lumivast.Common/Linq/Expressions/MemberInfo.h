#pragma once

#include "Lumivast.Common/Linq/Expressions/ExpressionValue.h"

#include <QString>

#include <functional>
#include <typeinfo>

namespace Lumivast::Common::Linq::Expressions {

//! The member a member-access node reads: its name, kind and type, and for fields and
//! properties how its value is read from the object's value (none for a static member). The
//! members of the lambda's parameter (the record's columns) need no reader: a translator maps
//! them by name.
class MemberInfo
{
public:
    enum class MemberKind
    {
        Field,
        Property,
        Method,
        Event,
    };
    using Reader = std::function<ExpressionValue(const ExpressionValue& object)>;

    MemberInfo(QString name, MemberKind kind, const std::type_info& type, Reader reader = {})
        : _name(std::move(name)), _kind(kind), _type(&type), _reader(std::move(reader))
    {
    }
    [[nodiscard]] static MemberInfo Field(QString name, const std::type_info& type, Reader reader = {})
    {
        return MemberInfo(std::move(name), MemberKind::Field, type, std::move(reader));
    }
    [[nodiscard]] static MemberInfo Property(QString name, const std::type_info& type, Reader reader = {})
    {
        return MemberInfo(std::move(name), MemberKind::Property, type, std::move(reader));
    }

    [[nodiscard]] const QString& Name() const noexcept { return _name; }
    [[nodiscard]] MemberKind Kind() const noexcept { return _kind; }
    //! The static type of the member's value.
    [[nodiscard]] const std::type_info& Type() const noexcept { return *_type; }
    [[nodiscard]] bool CanRead() const noexcept { return static_cast<bool>(_reader); }
    //! The member's value on the object's value; InvalidOperationException without a reader.
    [[nodiscard]] ExpressionValue Read(const ExpressionValue& object) const;
    //! The name of the kind of member object ("FieldInfo", "PropertyInfo", "MethodInfo",
    //! "EventInfo"), as messages about unreadable members show it.
    [[nodiscard]] QString KindTypeName() const;

private:
    QString _name;
    MemberKind _kind;
    const std::type_info* _type;
    Reader _reader;
};

} // namespace Lumivast::Common::Linq::Expressions
