/*
 * Checks and cleans text one UTF-16 unit at a time or with regular expressions that are compiled
 * on first use and then shared. Most operations pass through RequireText first, which separates a
 * null text from an empty one. The three pattern tests share Matches, and the functions with a
 * minus switch share IsCountedPunctuation, so replacing and counting agree on what punctuation is.
 * Decimal parsing builds on ReplacePunctuation and leaves the number rules to Types::Decimal.
 */
#include "Lumivast.Common/Extensions/StringExtensions.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QRegularExpression>

namespace Lumivast::Common::Extensions {

using System::ArgumentNullException;
using System::ArgumentOutOfRangeException;

// \s stands for Unicode white space, as in the patterns' home dialect.
const QString StringExtensions::PhoneNumberRegex = QStringLiteral(R"(^\s*\+?\s*([0-9][\s-]*){9,}$)");
const QString StringExtensions::CharactersRegex = QStringLiteral(R"(^[A-Za-z]+$)");
const QString StringExtensions::EmailRegex = QStringLiteral(
    R"re((?:[a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*|"(?:[\x01-\x08\x0b\x0c\x0e-\x1f\x21\x23-\x5b\x5d-\x7f]|\\[\x01-\x09\x0b\x0c\x0e-\x7f])*")@(?:(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?|\[(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?|[a-z0-9-]*[a-z0-9]:(?:[\x01-\x08\x0b\x0c\x0e-\x1f\x21-\x5a\x53-\x7f]|\\[\x01-\x09\x0b\x0c\x0e-\x7f])+)\]))re");

namespace {

// Refuses only a null QString. An empty one passes, so counting gives 0 and splitting gives an
// empty list.
void RequireText(const QString& str)
{
    if (str.isNull()) {
        throw ArgumentNullException(QStringLiteral("str"));
    }
}

// Each pattern is compiled once; matching a const expression from several threads is safe.
const QRegularExpression& PhoneNumberExpression()
{
    // The option widens \s beyond ASCII. Digits are spelt [0-9] in the pattern, so they stay ASCII
    // even with it.
    static const QRegularExpression expression(StringExtensions::PhoneNumberRegex,
                                               QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

const QRegularExpression& CharactersExpression()
{
    static const QRegularExpression expression(StringExtensions::CharactersRegex);
    return expression;
}

const QRegularExpression& EmailExpression()
{
    static const QRegularExpression expression(StringExtensions::EmailRegex);
    return expression;
}

bool Matches(const QString& str, const QRegularExpression& expression)
{
    RequireText(str);
    return expression.match(str).hasMatch();
}

bool IsCountedPunctuation(QChar ch, bool minusAsPunctiation)
{
    // Only the ASCII hyphen-minus is exempt. Other dashes, such as the en dash, count as
    // punctuation whatever the flag says.
    return ch.isPunct() && (minusAsPunctiation || ch != u'-');
}

} // namespace

bool StringExtensions::IsEmail(const QString& str)
{
    return Matches(str, EmailExpression());
}

bool StringExtensions::IsPhoneNumber(const QString& str)
{
    return Matches(str, PhoneNumberExpression());
}

bool StringExtensions::IsCharacterString(const QString& str)
{
    return Matches(str, CharactersExpression());
}

QString StringExtensions::RemoveAllNonNumericChars(const QString& str)
{
    RequireText(str);
    QString result;
    result.reserve(str.size());
    for (const QChar ch : str) {
        // isDigit() accepts decimal digits of every script, not just 0 to 9. "+49 (30) 1-2"
        // becomes "49(30)1-2".
        if (ch.isDigit() || ch.isPunct()) {
            result.append(ch);
        }
    }
    return result;
}

bool StringExtensions::TryParseDecimalAnyPunctuation(const QString& str, Types::Decimal& d,
                                                     bool minusAsPunctiation)
{
    // The flag decides the fate of a sign: "-3,5" becomes "-3.5" without it, but ".3.5" with it,
    // which is no number. A null text throws here, before d is touched.
    QString text = ReplacePunctuation(str, u'.', minusAsPunctiation);
    // A loop, because several points can trail: with the minus flag "12,-" becomes "12.." and then
    // "12".
    while (text.endsWith(u'.')) {
        text.chop(1);
    }
    const auto value = Types::Decimal::TryParse(text);
    d = value.value_or(Types::Decimal());
    return value.has_value();
}

QString StringExtensions::RemovePunctuation(const QString& str)
{
    RequireText(str);
    QString result;
    result.reserve(str.size());
    for (const QChar ch : str) {
        // No minus switch here, so a sign is lost as well: "-3,5" becomes "35".
        if (!ch.isPunct()) {
            result.append(ch);
        }
    }
    return result;
}

QString StringExtensions::ReplacePunctuation(const QString& str, QChar replaceWith,
                                             bool minusAsPunctiation)
{
    RequireText(str);
    QString result = str;
    // Iterating by reference detaches result from the data it shares with str, so the caller's
    // text stays unchanged. Characters are swapped one for one, which keeps length and positions.
    for (QChar& ch : result) {
        if (IsCountedPunctuation(ch, minusAsPunctiation)) {
            ch = replaceWith;
        }
    }
    return result;
}

int StringExtensions::CountPunctuation(const QString& str, bool minusAsPunctiation)
{
    RequireText(str);
    int count = 0;
    for (const QChar ch : str) {
        if (IsCountedPunctuation(ch, minusAsPunctiation)) {
            ++count;
        }
    }
    return count;
}

QStringList StringExtensions::SplitToList(const QString& str, QChar separator)
{
    RequireText(str);
    // Parts are not trimmed: "a;;b;" split at ";" gives "a" and "b", but a part holding one space
    // is kept.
    return str.split(separator, Qt::SkipEmptyParts);
}

QString StringExtensions::CutToCharacterCount(const QString& str, int maxLength)
{
    RequireText(str);
    // Needed before left(), which returns the whole text for a negative length.
    if (maxLength < 0) {
        throw ArgumentOutOfRangeException(QStringLiteral("maxLength"));
    }
    return str.size() <= maxLength ? str : str.left(maxLength);
}

bool StringExtensions::IsNullOrWhiteSpace(const QString& str) noexcept
{
    // A null text has no characters to loop over, so it needs no check of its own.
    for (const QChar ch : str) {
        if (!ch.isSpace()) {
            return false;
        }
    }
    return true;
}

} // namespace Lumivast::Common::Extensions
