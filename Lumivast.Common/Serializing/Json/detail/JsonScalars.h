#pragma once

// The non-template half of the converter: the JSON forms of the scalar value kinds and the
// errors that name the location of a bad value.

#include "Lumivast.Common/Serializing/Json/detail/JsonPath.h"
#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TimeSpan.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <cstdint>

namespace Lumivast::Common::Serializing::Json::detail {

//! A FormatException "Invalid JSON at '<path>': expected <expected>, found <found>."
[[noreturn]] void ThrowUnexpected(const JsonPath& path, const QString& expected,
                                  const QJsonValue& found);
//! The key of a member whose rule requires it is missing.
[[noreturn]] void ThrowMissingKey(const JsonPath& path);
//! The key of a member whose rule forbids null holds null.
[[noreturn]] void ThrowNullKey(const JsonPath& path);
//! A member whose rule forbids null is null while it is written.
[[noreturn]] void ThrowNullWrite(const JsonPath& path);
//! A FormatException from a type's own converter, with the location added.
[[noreturn]] void RethrowWithPath(const JsonPath& path, const System::FormatException& error);

[[nodiscard]] bool ReadBool(const QJsonValue& json, const JsonPath& path);
//! An integer within [min, max] from a JSON number or a decimal text.
[[nodiscard]] std::int64_t ReadSigned(const QJsonValue& json, const JsonPath& path,
                                      std::int64_t min, std::int64_t max);
[[nodiscard]] std::uint64_t ReadUnsigned(const QJsonValue& json, const JsonPath& path,
                                         std::uint64_t max);
[[nodiscard]] QJsonValue WriteUnsigned(std::uint64_t value);

[[nodiscard]] double ReadDouble(const QJsonValue& json, const JsonPath& path);
[[nodiscard]] float ReadFloat(const QJsonValue& json, const JsonPath& path);
[[nodiscard]] QJsonValue WriteDouble(double value);
[[nodiscard]] QJsonValue WriteFloat(float value);

[[nodiscard]] QString ReadString(const QJsonValue& json, const JsonPath& path);
[[nodiscard]] QJsonValue WriteString(const QString& value);

[[nodiscard]] QByteArray ReadBytes(const QJsonValue& json, const JsonPath& path);
[[nodiscard]] QJsonValue WriteBytes(const QByteArray& value);

[[nodiscard]] QUuid ReadUuid(const QJsonValue& json, const JsonPath& path);
[[nodiscard]] QJsonValue WriteUuid(const QUuid& value);

[[nodiscard]] System::DateTime ReadDateTime(const QJsonValue& json, const JsonPath& path);
[[nodiscard]] QJsonValue WriteDateTime(const System::DateTime& value);

[[nodiscard]] System::TimeSpan ReadTimeSpan(const QJsonValue& json, const JsonPath& path);
[[nodiscard]] QJsonValue WriteTimeSpan(const System::TimeSpan& value);

//! The text form of a time span: "[-][d.]hh:mm:ss[.fffffff]", the fraction only when not zero.
[[nodiscard]] QString FormatTimeSpan(const System::TimeSpan& value);
//! Parses the text form of FormatTimeSpan (fraction of 1 to 7 digits); false when it is not one.
[[nodiscard]] bool ParseTimeSpan(QStringView text, System::TimeSpan& value);

} // namespace Lumivast::Common::Serializing::Json::detail
