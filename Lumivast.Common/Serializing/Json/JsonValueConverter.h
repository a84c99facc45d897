#pragma once

namespace Lumivast::Common::Serializing::Json {

//! The extension point for a value type the converter does not know. A specialisation gives
//!
//!     static QJsonValue Write(const T& value);
//!     static void Read(const QJsonValue& json, T& value);   // throws System::FormatException
//!
//! and then takes precedence over every built-in form, also for described records and enums.
//! Read is called for JSON null too, so the type decides what null means; a member whose Write
//! gives null counts as null for the presence rules. The converter adds the location of the
//! value to a FormatException that Read throws. Declare the specialisation beside the type, so
//! every use of the converter sees it.
template <typename T>
struct JsonValueConverter
{
};

} // namespace Lumivast::Common::Serializing::Json
