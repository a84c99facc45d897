/*
 * Turns media type text into checked `Mimetype` values, compares them and writes them back as
 * text. `Parse` and `TryParse` both run `ParseInner`, which cuts the text at its separators and
 * leaves the checking of the names to the constructor. A value built directly therefore obeys the
 * same name rules as a parsed one, but only parsing trims spaces.
 */
#include "Lumivast.MediaViewer.Core/Utils/Mimetype.h"

#include "Lumivast.Common/System/ArgumentException.h"

#include <QStringList>

namespace Lumivast::MediaViewer::Core::Utils {

using Common::System::ArgumentException;
using Common::System::ArgumentNullException;

// These run the validating constructor during static initialisation. Their order against static
// objects of other source files is not fixed, so initialisers there must not rely on them.
const Mimetype Mimetype::Jpeg(QStringLiteral("image"), QStringLiteral("jpeg"));
const Mimetype Mimetype::Png(QStringLiteral("image"), QStringLiteral("png"));
const Mimetype Mimetype::Gif(QStringLiteral("image"), QStringLiteral("gif"));
const Mimetype Mimetype::Pdf(QStringLiteral("application"), QStringLiteral("pdf"));
const Mimetype Mimetype::Xml(QStringLiteral("application"), QStringLiteral("xml"));
const Mimetype Mimetype::Ppt(QStringLiteral("application"), QStringLiteral("ppt"));
const Mimetype Mimetype::ZipArchive(QStringLiteral("application"), QStringLiteral("zip"));
const Mimetype Mimetype::Mp4(QStringLiteral("video"), QStringLiteral("mp4"));

Mimetype::Mimetype(QString topType, QString subType, QString suffix, std::optional<ParameterMap> parameters)
    : _topType(std::move(topType))
    , _subType(std::move(subType))
    , _suffix(std::move(suffix))
{
    // The checks read the members because the arguments have already been moved from.
    ValidateTypeName(_topType);
    ValidateTypeName(_subType);
    // Null alone means "no suffix"; an empty suffix that is not null is validated and throws.
    if (!_suffix.isNull())
        ValidateTypeName(_suffix);
    if (parameters) {
        for (const auto& [key, value] : *parameters) {
            if (value.isNull())
                throw ArgumentNullException(QStringLiteral("parameters"), QStringLiteral("A parameter value is null"));
        }
        _parameters = std::move(*parameters);
    }
}

void Mimetype::ValidateTypeName(const QString& name)
{
    // A null QString also counts as empty, so this test must come first for null to get its own
    // exception.
    if (name.isNull())
        throw ArgumentNullException(QStringLiteral(""), QStringLiteral("The given type name is null"));
    if (name.trimmed().isEmpty())
        throw ArgumentException(QStringLiteral("The given type name is empty or contains only whitespaces"));
    const std::pair<const char*, QChar> separators[] = {
        {"type", TypeSeparator}, {"suffix", SuffixSeparator}, {"parameters", ParametersSeparator}};
    // The first separator in table order names the failure: "a+b/c" is reported for '/', although
    // '+' stands earlier in the name.
    for (const auto& [what, separator] : separators) {
        if (name.contains(separator))
            throw ArgumentException(
                QStringLiteral("The given type name is invalid. It may not include the %1 separator '%2'")
                    .arg(QString::fromLatin1(what), QString(separator)));
    }
}

Mimetype Mimetype::Parse(const QString& input)
{
    std::optional<Mimetype> mediaType;
    ParseInner(input, mediaType);
    // `ParseInner` either throws or fills the optional, so there is a value to read here.
    return *mediaType;
}

bool Mimetype::TryParse(const QString& input, std::optional<Mimetype>& mediaType) noexcept
{
    try {
        ParseInner(input, mediaType);
        // The catch takes every exception, not just the argument ones, because one that left this
        // noexcept function would end the program.
        return true;
    } catch (...) {
        mediaType.reset();
        return false;
    }
}

// For "image/svg+xml; charset=utf-8" the slash is at 5 and the rest is "svg+xml; charset=utf-8".
// There the semicolon at 7 ends the type part and the plus at 3 splits it into "svg" and "xml",
// leaving one parameter, charset with the value utf-8.
void Mimetype::ParseInner(const QString& input, std::optional<Mimetype>& mediaType)
{
    mediaType.reset();
    if (input.isNull())
        throw ArgumentNullException(QStringLiteral("input"), QStringLiteral("The given input string is null"));
    // Only the first slash splits. A second one in the sub type stays there and makes the
    // constructor throw, while one in a parameter value is kept.
    const qsizetype slash = input.indexOf(TypeSeparator);
    if (slash < 0)
        throw ArgumentException(QStringLiteral("The given mediatype string contains no type separator"));
    const QString topType = input.left(slash);
    const QString rest = input.mid(slash + 1);

    // The suffix separator counts only before the parameters: a '+' inside a parameter value
    // ("multipart/mixed; boundary=a+b") belongs to that value.
    const qsizetype semicolon = rest.indexOf(ParametersSeparator);
    const QString typePart = semicolon < 0 ? rest : rest.left(semicolon);
    const qsizetype plus = typePart.indexOf(SuffixSeparator);
    QString subType = plus < 0 ? typePart : typePart.left(plus);
    QString suffix = plus < 0 ? QString() : typePart.mid(plus + 1).trimmed();

    std::optional<ParameterMap> parameters;
    if (semicolon >= 0) {
        parameters.emplace();
        // Empty pieces are kept so that they fail the '=' test below: "image/png;" is rejected,
        // not read as "image/png".
        const QStringList pieces = rest.mid(semicolon + 1).split(ParametersSeparator, Qt::KeepEmptyParts);
        for (const QString& piece : pieces) {
            // The first '=' splits, so "a=b=c" gives the name a and the value "b=c".
            const qsizetype equals = piece.indexOf(QLatin1Char('='));
            if (equals < 0)
                throw ArgumentException(
                    QStringLiteral("The given parameter input \"%1\" is invalid because it contains no = char").arg(piece));
            parameters->InsertOrAssign(piece.left(equals).trimmed(), piece.mid(equals + 1).trimmed());
        }
    }
    // Trimming before construction lets "image / png" parse as image/png. Filling `mediaType` is
    // the last step, so a failure leaves it empty.
    mediaType.emplace(topType.trimmed(), subType.trimmed(), std::move(suffix), std::move(parameters));
}

bool Mimetype::Matches(const Mimetype& type) const
{
    const bool topTypes = _topType == type._topType || IsAnyTopType() || type.IsAnyTopType();
    const bool subTypes = _subType == type._subType || IsAnySubType() || type.IsAnySubType();
    if (!topTypes || !subTypes)
        return false;
    if (IsAnySubType())
        return true;
    return _suffix == type._suffix && DictionariesEqual(&_parameters, &type._parameters);
}

bool Mimetype::DictionariesEqual(const ParameterMap* p1, const ParameterMap* p2)
{
    if (!p1 && !p2)
        return true;
    if (!p1 || !p2 || p1->Size() != p2->Size())
        return false;
    // With equal counts and unique keys, looking up the keys of one map is enough. The order of
    // the parameters plays no part: "a=1; b=2" equals "b=2; a=1".
    for (const auto& [key, value] : *p1) {
        const QString* other = p2->TryGet(key);
        if (!other || *other != value)
            return false;
    }
    return true;
}

QString Mimetype::ToString() const
{
    QString text = _topType + TypeSeparator + _subType;
    // The constructor lets no empty suffix through, so a null test is enough to avoid a bare '+'.
    if (!_suffix.isNull())
        text += SuffixSeparator + _suffix;
    for (const auto& [key, value] : _parameters)
        text += QStringLiteral("; ") + key + QLatin1Char('=') + value;
    return text;
}

} // namespace Lumivast::MediaViewer::Core::Utils
