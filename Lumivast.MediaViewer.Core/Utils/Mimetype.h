#pragma once

#include "Lumivast.Common/Collection/OrderedMap.h"

#include <QChar>
#include <QString>

#include <optional>

namespace Lumivast::MediaViewer::Core::Utils {

//! A parsed media type: top type "/" sub type, optionally "+" suffix, optionally parameters after
//! ";" ("image/svg+xml; charset=utf-8"). Immutable once made, so shareable between threads. All
//! comparisons are ordinal and case-sensitive.
class Mimetype
{
public:
    //! Parameter names to values, in the order they were given.
    using ParameterMap = Common::Collection::OrderedMap<QString, QString>;

    static constexpr QChar TypeSeparator = u'/';
    static constexpr QChar SuffixSeparator = u'+';
    static constexpr QChar ParametersSeparator = u';';
    static inline const QString TypeAny = QStringLiteral("*");

    static const Mimetype Jpeg;
    static const Mimetype Png;
    static const Mimetype Gif;
    static const Mimetype Pdf;
    static const Mimetype Xml;
    static const Mimetype Ppt;
    static const Mimetype ZipArchive;
    static const Mimetype Mp4;

    //! Validates the top type, the sub type and, when not null, the suffix (`ValidateTypeName`);
    //! ArgumentNullException("parameters", "A parameter value is null") for a null value among
    //! the parameters. Absent parameters become an empty map.
    Mimetype(QString topType, QString subType, QString suffix = QString(),
             std::optional<ParameterMap> parameters = std::nullopt);

    [[nodiscard]] const QString& TopType() const noexcept { return _topType; }
    [[nodiscard]] const QString& SubType() const noexcept { return _subType; }
    //! Null when the type has no suffix.
    [[nodiscard]] const QString& Suffix() const noexcept { return _suffix; }
    [[nodiscard]] const ParameterMap& Parameters() const noexcept { return _parameters; }
    [[nodiscard]] bool IsAnyTopType() const { return _topType == TypeAny; }
    [[nodiscard]] bool IsAnySubType() const { return _subType == TypeAny; }

    //! ArgumentNullException("", "The given type name is null") for null; ArgumentException
    //! "The given type name is empty or contains only whitespaces"; ArgumentException "The given
    //! type name is invalid. It may not include the {type|suffix|parameters} separator '{c}'"
    //! for a name containing '/', '+' or ';', tested in that order.
    static void ValidateTypeName(const QString& name);

    //! The media type of `input`; the failures of the parse (ArgumentNullException "input",
    //! ArgumentException) and of the constructor.
    [[nodiscard]] static Mimetype Parse(const QString& input);
    //! Whether `input` is a valid media type; sets `mediaType` to it, or to none. Never throws.
    [[nodiscard]] static bool TryParse(const QString& input, std::optional<Mimetype>& mediaType) noexcept;

    //! Whether `type` is this type or one this type stands for: top and sub types equal or
    //! either "*"; unless this sub type is "*", equal suffixes and parameters as well.
    [[nodiscard]] bool Matches(const Mimetype& type) const;
    //! Both absent: true; one absent or different counts: false; else every key of `p1` is in
    //! `p2` with an equal value.
    [[nodiscard]] static bool DictionariesEqual(const ParameterMap* p1, const ParameterMap* p2);

    //! "type/sub", then "+suffix" when there is one, then "; key=value" per parameter.
    [[nodiscard]] QString ToString() const;

private:
    static void ParseInner(const QString& input, std::optional<Mimetype>& mediaType);

    QString _topType;
    QString _subType;
    QString _suffix;
    ParameterMap _parameters;
};

} // namespace Lumivast::MediaViewer::Core::Utils
