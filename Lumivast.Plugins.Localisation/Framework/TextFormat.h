#pragma once

#include <QString>
#include <QVariantList>

namespace Lumivast::Plugins::Localisation::Framework {

//! Fills the placeholders of a text: "{0}" is the first argument, "{1:dd.MM.yyyy}" the second
//! with a format; "{{" and "}}" are literal braces. Dates (DateTime, DateTimeOffset) take the
//! date format strings, time spans give their constant text; numbers are written locale-free,
//! an empty argument as nothing.
class TextFormat
{
public:
    TextFormat() = delete;

    //! FormatException for a malformed placeholder or an index beyond the arguments.
    [[nodiscard]] static QString Format(const QString& format, const QVariantList& args);
    //! The text of one argument with an optional format (null: none).
    [[nodiscard]] static QString ArgumentText(const QVariant& argument, const QString& format = QString());
};

} // namespace Lumivast::Plugins::Localisation::Framework
