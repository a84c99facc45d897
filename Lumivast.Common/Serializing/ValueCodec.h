#pragma once

#include "Lumivast.Common/Serializing/ValueNode.h"
#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TypeName.h"
#include "Lumivast.Common/Types/Decimal.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <boost/describe/enumerators.hpp>
#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/mp11/algorithm.hpp>

#include <algorithm>
#include <any>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <vector>

// The conversion of C++ values to and from ValueNode trees, shared by the value serializers.
//
// Supported: bool; every integer type (an unsigned 64-bit value above the signed range as a
// string); float and double (NaN and the infinities as the strings "NaN", "Infinity",
// "-Infinity"); QString (null as null); Types::Decimal as its exact text; System::DateTime as
// ISO 8601 text; QUuid as lower-case hyphenated text; QByteArray as base64 (null as null); enums
// as their number (read also by member name when described); std::optional and std::shared_ptr
// (empty as null); QList and std::vector as arrays; QMap, QHash and std::map with QString keys
// as maps; records described with BOOST_DESCRIBE_STRUCT (public members, bases first), member
// by member under the member's name; and every type with a ValueCodec specialisation.
//
// Reading a record fills the members the text names (exact name first, then ignoring letter
// case) and leaves the others as they were; unknown names are ignored. A type name in the text
// (ValueReadContext::CheckTypeNames) must be the declared type's, or, for a std::shared_ptr, a
// type registered as allowed in its place: the text never chooses a type on its own. Failures
// throw System::FormatException naming the path of the value ("$.Items[2].Name").
namespace Lumivast::Common::Serializing {

class ValueTypeRegistry;

struct ValueWriteContext
{
    //! Types that may stand behind a declared std::shared_ptr; none when null.
    const ValueTypeRegistry* Registry = nullptr;
    //! The objects behind the std::shared_ptrs being written, outermost first: one written again
    //! inside itself is a circular reference, which would otherwise recurse until the stack ends.
    //! One writing uses one context, so nothing else touches the list meanwhile.
    mutable std::vector<const void*> Ancestors;
};

struct ValueReadContext
{
    const ValueTypeRegistry* Registry = nullptr;
    //! Whether type names in the text are checked (and may select a registered type).
    bool CheckTypeNames = false;
    //! Records already held by a member are filled in place (true) or replaced by a new one.
    bool ReuseExistingObjects = true;
};

//! The extension point for a type the codec does not know. A specialisation gives
//!
//!     static ValueNode ToNode(const T& value, const ValueWriteContext& context);
//!     static void ReadNode(const ValueNode& node, T& target, const ValueReadContext& context,
//!                          const QString& path);   // throws System::FormatException
//!     static QString ElementName();
//!
//! and then takes precedence over every built-in form.
template <typename T>
struct ValueCodec
{
};

template <typename T>
[[nodiscard]] ValueNode ToValueNode(const T& value, const ValueWriteContext& context = {});
template <typename T>
void ReadValueNode(const ValueNode& node, T& target, const ValueReadContext& context = {},
                   const QString& path = QStringLiteral("$"));
//! The XML element name of T's values.
template <typename T>
[[nodiscard]] QString ValueElementName();

namespace detail {

using NodeReader = std::function<std::any(const ValueNode&, const ValueReadContext&, const QString&)>;
using NodeWriter = std::function<ValueNode(const void*, const ValueWriteContext&)>;

//! The reader registered for a type name in a slot of type `slot` (a std::shared_ptr), or null.
[[nodiscard]] const NodeReader* FindReader(const ValueTypeRegistry* registry, std::type_index slot,
                                           const QString& typeName);
//! The writer registered for run-time type `dynamicType` behind a slot of type `slot`, or null.
[[nodiscard]] const NodeWriter* FindWriter(const ValueTypeRegistry* registry, std::type_index slot,
                                           std::type_index dynamicType);

template <typename>
inline constexpr bool AlwaysFalse = false;

template <typename T>
concept HasCustomCodec = requires(const T& value, T& target, const ValueNode& node,
                                  const ValueWriteContext& write, const ValueReadContext& read,
                                  const QString& path) {
    { ValueCodec<T>::ToNode(value, write) } -> std::same_as<ValueNode>;
    ValueCodec<T>::ReadNode(node, target, read, path);
    { ValueCodec<T>::ElementName() } -> std::convertible_to<QString>;
};

template <typename T>
struct IsOptionalT : std::false_type {};
template <typename U>
struct IsOptionalT<std::optional<U>> : std::true_type
{
    using Element = U;
};
template <typename T>
struct IsSharedPtrT : std::false_type {};
template <typename U>
struct IsSharedPtrT<std::shared_ptr<U>> : std::true_type
{
    using Element = U;
};
template <typename T>
struct IsSequenceT : std::false_type {};
template <typename U>
struct IsSequenceT<QList<U>> : std::true_type
{
    using Element = U;
};
template <typename U, typename A>
struct IsSequenceT<std::vector<U, A>> : std::true_type
{
    using Element = U;
};
template <typename T>
struct IsStringMapT : std::false_type {};
template <typename U>
struct IsStringMapT<QMap<QString, U>> : std::true_type
{
    using Element = U;
};
template <typename U>
struct IsStringMapT<QHash<QString, U>> : std::true_type
{
    using Element = U;
};
template <typename U, typename C, typename A>
struct IsStringMapT<std::map<QString, U, C, A>> : std::true_type
{
    using Element = U;
};

template <typename T>
concept DescribedRecord = std::is_class_v<T> && boost::describe::has_describe_members<T>::value;

template <typename T>
using RecordMembers =
    boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;

[[noreturn]] void Fail(const QString& path, const QString& message);
[[nodiscard]] QString KindName(ValueNode::Kind kind);
[[nodiscard]] QString Capitalized(const QString& name);
//! A name usable as an XML element name: every other character becomes "_".
[[nodiscard]] QString ElementNameOf(const std::type_info& type);

[[nodiscard]] ValueNode BooleanNode(bool value);
[[nodiscard]] ValueNode FloatingNode(double value, bool single, const QString& elementName);
[[nodiscard]] bool ReadBoolean(const ValueNode& node, const QString& path);
[[nodiscard]] std::int64_t ReadSigned(const ValueNode& node, const QString& path, std::int64_t min,
                                      std::int64_t max, const QString& typeName);
[[nodiscard]] std::uint64_t ReadUnsigned(const ValueNode& node, const QString& path, std::uint64_t max,
                                         const QString& typeName);
[[nodiscard]] double ReadDouble(const ValueNode& node, const QString& path);
[[nodiscard]] float ReadSingle(const ValueNode& node, const QString& path);
[[nodiscard]] QString ReadString(const ValueNode& node, const QString& path);
[[nodiscard]] Types::Decimal ReadDecimal(const ValueNode& node, const QString& path);
[[nodiscard]] System::DateTime ReadDateTime(const ValueNode& node, const QString& path);
[[nodiscard]] QUuid ReadUuid(const ValueNode& node, const QString& path);
[[nodiscard]] QByteArray ReadBytes(const ValueNode& node, const QString& path);
//! The integer text of an enum value in a node, or nothing when it holds a name.
[[nodiscard]] std::optional<std::int64_t> ReadEnumNumber(const ValueNode& node, const QString& path);
[[noreturn]] void FailTypeName(const QString& path, const QString& found, const QString& expected);
//! Fails when the text named a type other than `expected` (only when type names are checked).
void CheckTypeName(const ValueNode& node, const ValueReadContext& context, const QString& expected,
                   const QString& path);
//! The nodes standing for the items of a collection: a JSON array, or the children of an XML
//! element (none for an empty element or null).
[[nodiscard]] std::vector<const ValueNode*> CollectionItems(const ValueNode& node, const QString& path);

template <typename T>
QString FullName()
{
    return System::FullTypeName<T>();
}

} // namespace detail

template <typename T>
QString ValueElementName()
{
    using namespace detail;
    if constexpr (HasCustomCodec<T>) {
        return ValueCodec<T>::ElementName();
    } else if constexpr (std::same_as<T, bool>) {
        return QStringLiteral("boolean");
    } else if constexpr (std::is_integral_v<T>) {
        constexpr bool isSigned = std::is_signed_v<T>;
        if constexpr (sizeof(T) == 1) {
            return isSigned ? QStringLiteral("byte") : QStringLiteral("unsignedByte");
        } else if constexpr (sizeof(T) == 2) {
            return isSigned ? QStringLiteral("short") : QStringLiteral("unsignedShort");
        } else if constexpr (sizeof(T) == 4) {
            return isSigned ? QStringLiteral("int") : QStringLiteral("unsignedInt");
        } else {
            return isSigned ? QStringLiteral("long") : QStringLiteral("unsignedLong");
        }
    } else if constexpr (std::same_as<T, float>) {
        return QStringLiteral("float");
    } else if constexpr (std::same_as<T, double>) {
        return QStringLiteral("double");
    } else if constexpr (std::same_as<T, QString>) {
        return QStringLiteral("string");
    } else if constexpr (std::same_as<T, Types::Decimal>) {
        return QStringLiteral("decimal");
    } else if constexpr (std::same_as<T, System::DateTime>) {
        return QStringLiteral("dateTime");
    } else if constexpr (std::same_as<T, QUuid>) {
        return QStringLiteral("guid");
    } else if constexpr (std::same_as<T, QByteArray>) {
        return QStringLiteral("base64Binary");
    } else if constexpr (IsOptionalT<T>::value) {
        return ValueElementName<typename IsOptionalT<T>::Element>();
    } else if constexpr (IsSharedPtrT<T>::value) {
        return ValueElementName<typename IsSharedPtrT<T>::Element>();
    } else if constexpr (IsSequenceT<T>::value) {
        return QStringLiteral("ArrayOf") + Capitalized(ValueElementName<typename IsSequenceT<T>::Element>());
    } else if constexpr (IsStringMapT<T>::value) {
        return QStringLiteral("DictionaryOf")
               + Capitalized(ValueElementName<typename IsStringMapT<T>::Element>());
    } else {
        return ElementNameOf(typeid(T));
    }
}

template <typename T>
ValueNode ToValueNode(const T& value, const ValueWriteContext& context)
{
    using namespace detail;
    using Kind = ValueNode::Kind;
    if constexpr (HasCustomCodec<T>) {
        return ValueCodec<T>::ToNode(value, context);
    } else if constexpr (std::same_as<T, bool>) {
        return BooleanNode(value);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) == 8) {
            if (value > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
                return ValueNode::Leaf(Kind::String, QString::number(value), ValueElementName<T>());
            }
        }
        return ValueNode::Leaf(Kind::Number, QString::number(value), ValueElementName<T>());
    } else if constexpr (std::is_floating_point_v<T>) {
        return FloatingNode(double(value), std::same_as<T, float>, ValueElementName<T>());
    } else if constexpr (std::same_as<T, QString>) {
        return value.isNull() ? ValueNode::Null(ValueElementName<T>())
                              : ValueNode::Leaf(Kind::String, value, ValueElementName<T>());
    } else if constexpr (std::same_as<T, Types::Decimal>) {
        return ValueNode::Leaf(Kind::String, value.ToString(), ValueElementName<T>());
    } else if constexpr (std::same_as<T, System::DateTime>) {
        return ValueNode::Leaf(Kind::String, value.ToIsoString(), ValueElementName<T>());
    } else if constexpr (std::same_as<T, QUuid>) {
        return ValueNode::Leaf(Kind::String, value.toString(QUuid::WithoutBraces), ValueElementName<T>());
    } else if constexpr (std::same_as<T, QByteArray>) {
        return value.isNull() ? ValueNode::Null(ValueElementName<T>())
                              : ValueNode::Leaf(Kind::String, QString::fromLatin1(value.toBase64()),
                                                ValueElementName<T>());
    } else if constexpr (std::is_enum_v<T>) {
        return ValueNode::Leaf(Kind::Number,
                               QString::number(static_cast<std::underlying_type_t<T>>(value)),
                               ValueElementName<T>());
    } else if constexpr (IsOptionalT<T>::value) {
        return value ? ToValueNode(*value, context) : ValueNode::Null(ValueElementName<T>());
    } else if constexpr (IsSharedPtrT<T>::value) {
        using U = typename IsSharedPtrT<T>::Element;
        if (!value) {
            return ValueNode::Null(ValueElementName<U>());
        }
        const void* object = nullptr;
        if constexpr (std::is_polymorphic_v<U>) {
            object = dynamic_cast<const void*>(value.get());
        } else {
            object = static_cast<const void*>(value.get());
        }
        if (std::find(context.Ancestors.begin(), context.Ancestors.end(), object)
            != context.Ancestors.end()) {
            throw System::InvalidOperationException(
                QStringLiteral("A circular reference was detected while serializing a value of "
                               "type '%1'.")
                    .arg(FullName<U>()));
        }
        context.Ancestors.push_back(object);
        struct LeaveObject
        {
            std::vector<const void*>& ancestors;
            ~LeaveObject() { ancestors.pop_back(); }
        } leave{context.Ancestors};
        if constexpr (std::is_polymorphic_v<U>) {
            const std::type_info& dynamicType = typeid(*value);
            if (dynamicType != typeid(U)) {
                const NodeWriter* writer = FindWriter(context.Registry, typeid(T), dynamicType);
                if (writer == nullptr) {
                    // Writing the declared type's members only would silently lose the rest.
                    throw System::InvalidOperationException(
                        QStringLiteral("The run-time type '%1' of a value declared as '%2' is not "
                                       "registered with the serializer.")
                            .arg(System::FullTypeName(dynamicType), FullName<U>()));
                }
                ValueNode node = (*writer)(static_cast<const void*>(value.get()), context);
                node.DynamicType = true;
                return node;
            }
        }
        return ToValueNode(*value, context);
    } else if constexpr (IsSequenceT<T>::value) {
        ValueNode node;
        node.NodeKind = Kind::Array;
        node.TypeName = FullName<T>();
        node.ElementName = ValueElementName<T>();
        node.Items.reserve(std::size_t(value.size()));
        for (const auto& item : value) {
            node.Items.push_back(ToValueNode(item, context));
        }
        return node;
    } else if constexpr (IsStringMapT<T>::value) {
        ValueNode node;
        node.NodeKind = Kind::Object;
        node.IsDictionary = true;
        node.TypeName = FullName<T>();
        node.ElementName = ValueElementName<T>();
        if constexpr (requires { value.cbegin().key(); }) {
            for (auto it = value.cbegin(); it != value.cend(); ++it) {
                node.Members.emplace_back(it.key(), ToValueNode(it.value(), context));
            }
        } else {
            for (const auto& [key, item] : value) {
                node.Members.emplace_back(key, ToValueNode(item, context));
            }
        }
        return node;
    } else if constexpr (DescribedRecord<T>) {
        ValueNode node;
        node.NodeKind = Kind::Object;
        node.TypeName = FullName<T>();
        node.ElementName = ValueElementName<T>();
        boost::mp11::mp_for_each<RecordMembers<T>>([&](auto member) {
            node.Members.emplace_back(QString::fromLatin1(member.name),
                                      ToValueNode(value.*member.pointer, context));
        });
        return node;
    } else {
        static_assert(AlwaysFalse<T>, "No value form for this type: describe it with "
                                      "BOOST_DESCRIBE_STRUCT or specialise ValueCodec");
    }
}

template <typename T>
void ReadValueNode(const ValueNode& node, T& target, const ValueReadContext& context, const QString& path)
{
    using namespace detail;
    using Kind = ValueNode::Kind;
    if constexpr (HasCustomCodec<T>) {
        ValueCodec<T>::ReadNode(node, target, context, path);
    } else if constexpr (std::same_as<T, bool>) {
        target = ReadBoolean(node, path);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        target = T(ReadSigned(node, path, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                              ValueElementName<T>()));
    } else if constexpr (std::is_integral_v<T>) {
        target = T(ReadUnsigned(node, path, std::numeric_limits<T>::max(), ValueElementName<T>()));
    } else if constexpr (std::same_as<T, float>) {
        target = ReadSingle(node, path);
    } else if constexpr (std::is_floating_point_v<T>) {
        target = T(ReadDouble(node, path));
    } else if constexpr (std::same_as<T, QString>) {
        target = ReadString(node, path);
    } else if constexpr (std::same_as<T, Types::Decimal>) {
        target = ReadDecimal(node, path);
    } else if constexpr (std::same_as<T, System::DateTime>) {
        target = ReadDateTime(node, path);
    } else if constexpr (std::same_as<T, QUuid>) {
        target = ReadUuid(node, path);
    } else if constexpr (std::same_as<T, QByteArray>) {
        target = ReadBytes(node, path);
    } else if constexpr (std::is_enum_v<T>) {
        using Underlying = std::underlying_type_t<T>;
        if (const auto number = ReadEnumNumber(node, path)) {
            if (*number < std::int64_t(std::numeric_limits<Underlying>::min())
                || (*number > 0 && std::uint64_t(*number) > std::uint64_t(std::numeric_limits<Underlying>::max()))) {
                Fail(path, QStringLiteral("Value %1 is out of range for '%2'.").arg(*number).arg(FullName<T>()));
            }
            target = T(Underlying(*number));
            return;
        }
        if constexpr (boost::describe::has_describe_enumerators<T>::value) {
            const QString name = node.Text.trimmed();
            bool found = false;
            boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>([&](auto enumerator) {
                if (!found && name == QLatin1String(enumerator.name)) {
                    target = enumerator.value;
                    found = true;
                }
            });
            if (found) {
                return;
            }
        }
        Fail(path, QStringLiteral("Could not convert '%1' to '%2'.").arg(node.Text, FullName<T>()));
    } else if constexpr (IsOptionalT<T>::value) {
        using U = typename IsOptionalT<T>::Element;
        if (node.IsNull()) {
            target.reset();
            return;
        }
        U value = target && context.ReuseExistingObjects ? std::move(*target) : U{};
        ReadValueNode(node, value, context, path);
        target = std::move(value);
    } else if constexpr (IsSharedPtrT<T>::value) {
        using U = typename IsSharedPtrT<T>::Element;
        if (node.IsNull()) {
            target = nullptr;
            return;
        }
        if (context.CheckTypeNames && !node.TypeName.isNull() && node.TypeName != FullName<U>()) {
            const NodeReader* reader = FindReader(context.Registry, typeid(T), node.TypeName);
            if (reader == nullptr) {
                FailTypeName(path, node.TypeName, FullName<U>());
            }
            target = std::any_cast<T>((*reader)(node, context, path));
            return;
        }
        if constexpr (std::is_abstract_v<U>) {
            Fail(path, QStringLiteral("Could not create an instance of the abstract type '%1'.").arg(FullName<U>()));
        } else {
            // A fresh object: filling the existing one would change it for every other owner.
            auto value = std::make_shared<U>();
            ReadValueNode(node, *value, context, path);
            target = std::move(value);
        }
    } else if constexpr (IsSequenceT<T>::value) {
        using U = typename IsSequenceT<T>::Element;
        CheckTypeName(node, context, FullName<T>(), path);
        const std::vector<const ValueNode*> items = CollectionItems(node, path);
        T values;
        values.reserve(qsizetype(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i) {
            U item{};
            ReadValueNode(*items[i], item, context, path + u'[' + QString::number(i) + u']');
            values.push_back(std::move(item));
        }
        target = std::move(values);
    } else if constexpr (IsStringMapT<T>::value) {
        using U = typename IsStringMapT<T>::Element;
        CheckTypeName(node, context, FullName<T>(), path);
        T values;
        if (node.NodeKind == Kind::Object) {
            for (const auto& [name, child] : node.Members) {
                const QString key = child.Key.isNull() ? name : child.Key;
                U item{};
                ReadValueNode(child, item, context, path + u'.' + key);
                values[key] = std::move(item);
            }
        } else if (!(node.IsNull() || (node.IsElementContent && node.Text.trimmed().isEmpty()))) {
            Fail(path, QStringLiteral("Cannot read %1 as a map.").arg(KindName(node.NodeKind)));
        }
        target = std::move(values);
    } else if constexpr (DescribedRecord<T>) {
        CheckTypeName(node, context, FullName<T>(), path);
        if (node.IsElementContent && node.NodeKind == Kind::String && node.Text.trimmed().isEmpty()) {
            return; // an empty element: every member keeps its value
        }
        if (node.NodeKind != Kind::Object || node.IsDictionary) {
            Fail(path, QStringLiteral("Cannot read %1 as '%2'.").arg(KindName(node.NodeKind), FullName<T>()));
        }
        boost::mp11::mp_for_each<RecordMembers<T>>([&](auto member) {
            const QString name = QString::fromLatin1(member.name);
            if (const ValueNode* child = node.FindMember(name)) {
                auto& field = target.*member.pointer;
                using Field = std::remove_cvref_t<decltype(field)>;
                if constexpr (DescribedRecord<Field> && !HasCustomCodec<Field>) {
                    if (!context.ReuseExistingObjects) {
                        field = Field{};
                    }
                }
                ReadValueNode(*child, field, context, path + u'.' + name);
            }
        });
    } else {
        static_assert(AlwaysFalse<T>, "No value form for this type: describe it with "
                                      "BOOST_DESCRIBE_STRUCT or specialise ValueCodec");
    }
}

} // namespace Lumivast::Common::Serializing
