#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace Lumivast::Common::Serializing {

//! A value on its way between a C++ value and a text form (JSON or XML): the form-neutral tree
//! the value serializers write from and read into. Leaves keep their text as written, so no
//! number passes through a lossy type on the way.
struct ValueNode
{
    enum class Kind
    {
        Null,
        Boolean,
        //! A culture-independent number text ("-12", "0.5", "1e+20").
        Number,
        String,
        Array,
        //! Named members in order: the members of a record, the entries of a map (IsDictionary),
        //! or, read from XML, the child elements of an element, whatever they stand for.
        Object,
    };

    Kind NodeKind = Kind::Null;
    bool Boolean = false;
    QString Text;
    std::vector<ValueNode> Items;
    std::vector<std::pair<QString, ValueNode>> Members;
    bool IsDictionary = false;
    //! The full type name of an object or collection: set on writing; on reading, the name the
    //! text gave (null when it gave none).
    QString TypeName;
    //! The XML element name of the value's type ("int", "ArrayOfString", "Mould").
    QString ElementName;
    //! The key of an XML map entry, read from its attribute.
    QString Key;
    //! Written through a registered run-time type that differs from the declared one.
    bool DynamicType = false;
    //! Read from XML: an Object holds the child elements, an Array or a record alike, and a
    //! String may be the empty content of an element that stands for an empty collection.
    bool IsElementContent = false;

    ValueNode() = default;
    ValueNode(const ValueNode& other);
    ValueNode(ValueNode&& other) noexcept;
    ValueNode& operator=(const ValueNode& other);
    ValueNode& operator=(ValueNode&& other) noexcept;
    ~ValueNode();

    [[nodiscard]] static ValueNode Null(QString elementName = QString());
    [[nodiscard]] static ValueNode Leaf(Kind kind, QString text, QString elementName);
    [[nodiscard]] bool IsNull() const noexcept { return NodeKind == Kind::Null; }
    //! The member of that name, or null; exact first, then ignoring letter case.
    [[nodiscard]] const ValueNode* FindMember(const QString& name) const;
};

// Defined after the type is complete: a pair holding the type is only complete from here on,
// and some standard libraries check that when the members are instantiated.
inline ValueNode::ValueNode(const ValueNode& other) = default;
inline ValueNode::ValueNode(ValueNode&& other) noexcept = default;
inline ValueNode& ValueNode::operator=(const ValueNode& other) = default;
inline ValueNode& ValueNode::operator=(ValueNode&& other) noexcept = default;
inline ValueNode::~ValueNode() = default;

inline ValueNode ValueNode::Null(QString elementName)
{
    ValueNode node;
    node.ElementName = std::move(elementName);
    return node;
}

inline ValueNode ValueNode::Leaf(Kind kind, QString text, QString elementName)
{
    ValueNode node;
    node.NodeKind = kind;
    node.Text = std::move(text);
    node.ElementName = std::move(elementName);
    return node;
}

inline const ValueNode* ValueNode::FindMember(const QString& name) const
{
    for (const auto& [key, value] : Members) {
        if (key == name) {
            return &value;
        }
    }
    for (const auto& [key, value] : Members) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return &value;
        }
    }
    return nullptr;
}

} // namespace Lumivast::Common::Serializing
