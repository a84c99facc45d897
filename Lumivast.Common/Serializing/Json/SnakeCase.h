#pragma once

#include <QString>
#include <QStringView>

namespace Lumivast::Common::Serializing::Json {

//! The snake case of an identifier: words of a PascalCase or camelCase name joined by "_" in
//! lower case ("CreatedAt" -> "created_at"). A run of capitals is one word, whose last capital
//! starts the next word when a lower-case letter follows ("PDFPath" -> "pdf_path",
//! "AmountFS" -> "amount_fs"); digits belong to the word before them ("CRC32" -> "crc32",
//! "Left0Value" -> "left0_value"). Existing underscores are kept, never doubled.
[[nodiscard]] QString ToSnakeCase(QStringView name);

//! The JSON key of a record member without a key of its own: its snake case, except "Id",
//! which the server spells as it stands.
[[nodiscard]] QString DefaultJsonKey(QStringView memberName);

} // namespace Lumivast::Common::Serializing::Json
