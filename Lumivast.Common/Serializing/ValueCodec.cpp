/*
 * Holds the non-template half of the value conversion. ToValueNode and ReadValueNode choose a
 * branch by C++ type at compile time and call in here for leaf values, type name checks,
 * collection items and registry lookups. A reader takes a node and its path and either returns a
 * value or leaves through Fail, which throws a FormatException ending in that path. Nothing is
 * kept between calls; what may vary comes in through the context or the registry.
 */
#include "Lumivast.Common/Serializing/ValueCodec.h"

#include "Lumivast.Common/Serializing/ValueTypeRegistry.h"
#include "Lumivast.Common/Types/detail/NumberParsing.h"

#include <charconv>
#include <cmath>

namespace Lumivast::Common::Serializing::detail {

using Kind = ValueNode::Kind;
using Types::detail::NumberStyles;
using Types::detail::ParseNumberText;

// The slot is the declared std::shared_ptr type, so a type name allowed behind one pointer type is
// not thereby allowed behind another. A null result makes ReadValueNode reject the type name. The
// pointer refers into the registry, which must outlive its use.
const NodeReader* FindReader(const ValueTypeRegistry* registry, std::type_index slot, const QString& typeName)
{
    if (registry == nullptr) {
        return nullptr;
    }
    const auto it = registry->_readers.find({slot, typeName});
    return it == registry->_readers.end() ? nullptr : &it->second;
}

// Keyed by the run-time type instead of a name. On null, ToValueNode throws rather than write only
// the members of the declared type.
const NodeWriter* FindWriter(const ValueTypeRegistry* registry, std::type_index slot, std::type_index dynamicType)
{
    if (registry == nullptr) {
        return nullptr;
    }
    const auto it = registry->_writers.find({slot, dynamicType});
    return it == registry->_writers.end() ? nullptr : &it->second;
}

void Fail(const QString& path, const QString& message)
{
    // The path is joined on with + and not with arg(), so a "%1" that came from the input text
    // stays as it is.
    throw System::FormatException(message + QStringLiteral(" Path '") + path + QStringLiteral("'."));
}

void FailTypeName(const QString& path, const QString& found, const QString& expected)
{
    // Both values go into a single arg() call, which substitutes them together: a "%2" inside the
    // found name is not replaced by the expected one.
    Fail(path, QStringLiteral("Type specified in the text '%1' is not allowed where '%2' is expected.")
                   .arg(found, expected));
}

QString KindName(Kind kind)
{
    switch (kind) {
    case Kind::Null:
        return QStringLiteral("null");
    case Kind::Boolean:
        return QStringLiteral("a boolean");
    case Kind::Number:
        return QStringLiteral("a number");
    case Kind::String:
        return QStringLiteral("a string");
    case Kind::Array:
        return QStringLiteral("an array");
    case Kind::Object:
        return QStringLiteral("an object");
    }
    // Reached only by a value outside the enumerators. With no default label above, compilers can
    // warn when a new kind is not handled.
    return QString();
}

QString Capitalized(const QString& name)
{
    // Makes the second part of a composed element name, as in "ArrayOf" + "Int" for a list of int.
    // The empty check comes first because front() needs at least one character.
    return name.isEmpty() ? name : name.front().toUpper() + name.mid(1);
}

QString ElementNameOf(const std::type_info& type)
{
    QString name = System::ShortTypeName(type);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar ch = name[i];
        // Letters, digits and "_" may stand anywhere, "-" and "." only after the first character,
        // and a leading digit is replaced below. So "Pair<int>" becomes "Pair_int_" and "3D.x"
        // becomes "_D.x". Different type names can therefore end up with the same element name.
        const bool valid = ch.isLetterOrNumber() || ch == u'_' || (i > 0 && (ch == u'-' || ch == u'.'));
        if (!valid || (i == 0 && ch.isDigit())) {
            name[i] = u'_';
        }
    }
    return name.isEmpty() ? QStringLiteral("_") : name;
}

ValueNode BooleanNode(bool value)
{
    // Text and Boolean are both filled because readers use different ones: ReadBoolean returns the
    // flag, while ReadString returns the text.
    ValueNode node = ValueNode::Leaf(Kind::Boolean, value ? QStringLiteral("true") : QStringLiteral("false"),
                                     QStringLiteral("boolean"));
    node.Boolean = value;
    return node;
}

ValueNode FloatingNode(double value, bool single, const QString& elementName)
{
    // JSON has no number form for NaN and the infinities, so they travel as strings, in spellings
    // that ReadDouble recognises.
    if (std::isnan(value)) {
        return ValueNode::Leaf(Kind::String, QStringLiteral("NaN"), elementName);
    }
    if (std::isinf(value)) {
        return ValueNode::Leaf(Kind::String, value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity"),
                               elementName);
    }
    // The shortest text that reads back as the same value, without locale.
    char buffer[64];
    // A float is narrowed back first, or the digits of its widened value would be written: 0.1f
    // gives "0.1" and not "0.10000000149011612". The shortest form of a double takes at most 24
    // characters, so the buffer is large enough.
    const auto result = single ? std::to_chars(buffer, buffer + sizeof buffer, float(value))
                               : std::to_chars(buffer, buffer + sizeof buffer, value);
    return ValueNode::Leaf(Kind::Number, QString::fromLatin1(buffer, result.ptr - buffer), elementName);
}

namespace {

QString Unexpected(const ValueNode& node, const QString& typeName)
{
    return QStringLiteral("Cannot convert %1 to '%2'.").arg(KindName(node.NodeKind), typeName);
}

//! The number in a number node, or in a string node (XML text, quoted JSON numbers).
Types::detail::NumberText NumberOf(const ValueNode& node, const QString& path, const QString& typeName)
{
    // Strings are let through because XML content and quoted numbers arrive as text. Null,
    // booleans, arrays and objects fail here, before any parsing.
    if (node.NodeKind != Kind::Number && node.NodeKind != Kind::String) {
        Fail(path, Unexpected(node, typeName));
    }
    const auto number = ParseNumberText(node.Text, NumberStyles::Float);
    if (!number) {
        Fail(path, QStringLiteral("Could not convert '%1' to '%2'.").arg(node.Text, typeName));
    }
    return *number;
}

} // namespace

bool ReadBoolean(const ValueNode& node, const QString& path)
{
    // A string may also say "TRUE" or " 1 ", but a number node fails, so an unquoted 1 in JSON is
    // not read as true.
    if (node.NodeKind == Kind::Boolean) {
        return node.Boolean;
    }
    if (node.NodeKind == Kind::String) {
        const QString text = node.Text.trimmed();
        if (text.compare(u"true", Qt::CaseInsensitive) == 0 || text == u"1") {
            return true;
        }
        if (text.compare(u"false", Qt::CaseInsensitive) == 0 || text == u"0") {
            return false;
        }
        Fail(path, QStringLiteral("Could not convert '%1' to 'boolean'.").arg(node.Text));
    }
    Fail(path, Unexpected(node, QStringLiteral("boolean")));
}

std::int64_t ReadSigned(const ValueNode& node, const QString& path, std::int64_t min, std::int64_t max,
                        const QString& typeName)
{
    const auto value = Types::detail::ToInt64(NumberOf(node, path, typeName));
    // The bounds are those of the target type, which makes the caller's narrowing cast lossless.
    // For a signed 8-bit target they are -128 and 127, so 200 fits 64 bits but fails here.
    if (!value || *value < min || *value > max) {
        Fail(path, QStringLiteral("Value '%1' is not an integer within the range of '%2'.").arg(node.Text, typeName));
    }
    return *value;
}

std::uint64_t ReadUnsigned(const ValueNode& node, const QString& path, std::uint64_t max, const QString& typeName)
{
    // Separate from ReadSigned because values above 9223372036854775807 do not fit a signed 64-bit
    // integer. ToValueNode writes those as strings, which NumberOf accepts.
    const auto value = Types::detail::ToUInt64(NumberOf(node, path, typeName));
    if (!value || *value > max) {
        Fail(path, QStringLiteral("Value '%1' is not an integer within the range of '%2'.").arg(node.Text, typeName));
    }
    return *value;
}

double ReadDouble(const ValueNode& node, const QString& path)
{
    // The special values are tested before NumberOf parses the text as a number. "INF" and "-INF"
    // are the XML Schema spellings; the match is case-sensitive.
    if (node.NodeKind == Kind::String) {
        const QString text = node.Text.trimmed();
        if (text == u"NaN") {
            return std::numeric_limits<double>::quiet_NaN();
        }
        if (text == u"Infinity" || text == u"INF") {
            return std::numeric_limits<double>::infinity();
        }
        if (text == u"-Infinity" || text == u"-INF") {
            return -std::numeric_limits<double>::infinity();
        }
    }
    return Types::detail::ToDouble(NumberOf(node, path, QStringLiteral("double")));
}

float ReadSingle(const ValueNode& node, const QString& path)
{
    // Goes through the double reader, so NaN and the infinities pass straight to the final cast,
    // while a finite 1e39, above the float maximum of about 3.4e38, takes the branch below.
    const double value = ReadDouble(node, path);
    // A double beyond the float range cannot be cast (undefined); it becomes an infinity.
    if (std::isfinite(value) && std::fabs(value) > double(std::numeric_limits<float>::max())) {
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return float(value);
}

QString ReadString(const ValueNode& node, const QString& path)
{
    // Scalars of other kinds are taken by their text, so 40 reads as "40" and true as "true". Null
    // gives a null QString, which ToValueNode writes as null again.
    switch (node.NodeKind) {
    case Kind::Null:
        return QString();
    case Kind::String:
    case Kind::Number:
    case Kind::Boolean:
        return node.Text;
    default:
        Fail(path, Unexpected(node, QStringLiteral("string")));
    }
}

Types::Decimal ReadDecimal(const ValueNode& node, const QString& path)
{
    if (node.NodeKind == Kind::Number) {
        // A number keeps the digits it was written with; beyond the range it fails.
        const auto number = ParseNumberText(node.Text, NumberStyles::Float);
        if (number) {
            // Integers are tried first because a double cannot hold all of them: 9007199254740993
            // would become 9007199254740992.
            if (const auto integer = Types::detail::ToInt64(*number)) {
                return Types::Decimal(*integer);
            }
            // An overflow is swallowed here so that control falls to Fail below, and the caller
            // gets a FormatException with the path instead.
            try {
                return Types::Decimal::FromDouble(Types::detail::ToDouble(*number));
            } catch (const System::OverflowException&) {
            }
        }
        Fail(path, QStringLiteral("Could not convert '%1' to 'decimal'.").arg(node.Text));
    }
    if (node.NodeKind == Kind::String) {
        if (const auto value = Types::Decimal::TryParse(node.Text)) {
            return *value;
        }
        Fail(path, QStringLiteral("Could not convert '%1' to 'decimal'.").arg(node.Text));
    }
    Fail(path, Unexpected(node, QStringLiteral("decimal")));
}

System::DateTime ReadDateTime(const ValueNode& node, const QString& path)
{
    if (node.NodeKind != Kind::String) {
        Fail(path, Unexpected(node, QStringLiteral("dateTime")));
    }
    // The parser's own exception does not know the path, so it is replaced by one from Fail that
    // names it.
    try {
        return System::DateTime::ParseIso(node.Text);
    } catch (const System::FormatException&) {
        Fail(path, QStringLiteral("Could not convert '%1' to 'dateTime'.").arg(node.Text));
    }
}

QUuid ReadUuid(const ValueNode& node, const QString& path)
{
    if (node.NodeKind != Kind::String) {
        Fail(path, Unexpected(node, QStringLiteral("guid")));
    }
    const QString text = node.Text.trimmed();
    const QUuid value = QUuid::fromString(text);
    // QUuid::fromString reports failure by returning the null UUID, which is also a valid value. A
    // null result is therefore accepted only when the text really spells the null UUID, with or
    // without braces.
    if (value.isNull() && text != QUuid().toString(QUuid::WithoutBraces) && text != QUuid().toString()) {
        Fail(path, QStringLiteral("Could not convert '%1' to 'guid'.").arg(node.Text));
    }
    return value;
}

QByteArray ReadBytes(const ValueNode& node, const QString& path)
{
    if (node.NodeKind == Kind::Null) {
        return QByteArray();
    }
    if (node.NodeKind != Kind::String) {
        Fail(path, Unexpected(node, QStringLiteral("base64Binary")));
    }
    // toLatin1 turns characters outside Latin-1 into "?", which is not in the base64 alphabet, so
    // the aborting option rejects them too.
    auto decoded = QByteArray::fromBase64Encoding(node.Text.trimmed().toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        Fail(path, QStringLiteral("The text is not valid base64."));
    }
    // Decoding an empty text gives a null array; the value written was empty, not null.
    return decoded.decoded.isNull() ? QByteArray("") : decoded.decoded;
}

std::optional<std::int64_t> ReadEnumNumber(const ValueNode& node, const QString& path)
{
    if (node.NodeKind != Kind::Number && node.NodeKind != Kind::String) {
        Fail(path, Unexpected(node, QStringLiteral("enum")));
    }
    const auto number = ParseNumberText(node.Text, NumberStyles::Integer);
    // Text that is not an integer is no error yet: the caller goes on to compare it with the
    // described enumerator names. An integer too large for 64 bits fails below instead.
    if (!number) {
        return std::nullopt;
    }
    const auto value = Types::detail::ToInt64(*number);
    if (!value) {
        Fail(path, QStringLiteral("Value '%1' is out of range for an enum.").arg(node.Text));
    }
    return value;
}

void CheckTypeName(const ValueNode& node, const ValueReadContext& context, const QString& expected,
                   const QString& path)
{
    // A node without a type name passes even when checking is on; only a name that is present and
    // different fails.
    if (context.CheckTypeNames && !node.TypeName.isNull() && node.TypeName != expected) {
        FailTypeName(path, node.TypeName, expected);
    }
}

std::vector<const ValueNode*> CollectionItems(const ValueNode& node, const QString& path)
{
    // The pointers refer to children of the node, so the node must outlive the list and stay
    // unmodified.
    std::vector<const ValueNode*> items;
    if (node.NodeKind == Kind::Array) {
        for (const ValueNode& item : node.Items) {
            items.push_back(&item);
        }
    } else if (node.IsElementContent && node.NodeKind == Kind::Object) {
        // Children of an element are taken in order and their names ignored, so repeated names
        // each give an item. An object that is not element content falls through to the failure
        // below.
        for (const auto& member : node.Members) {
            items.push_back(&member.second);
        }
    } else if (!(node.IsNull() || (node.IsElementContent && node.NodeKind == Kind::String
                                   && node.Text.trimmed().isEmpty()))) {
        Fail(path, QStringLiteral("Cannot read %1 as a collection.").arg(KindName(node.NodeKind)));
    }
    return items;
}

} // namespace Lumivast::Common::Serializing::detail
