/*
 * Builds a text search over several columns: each term must occur in at least one column. The
 * setters store terms, columns and leading parameters; BuildQuery puts the condition in place of
 * the placeholder, and BuildParameters supplies the matching values. Both read the same state, so
 * the settings must not change between the two calls. Umlauts are folded on both sides, in SQL for
 * the columns and in code for the terms.
 */
#include "Lumivast.Common.Sqlite/Utils/Search/SearchQueryBuilder.h"

#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common/System/ArgumentException.h"

#include <algorithm>

namespace Lumivast::Common::Sqlite::Utils::Search {

using Database::SqlValue;

// One table serves both ReplaceUmlautsSql and ReplaceUmlauts; if they differed, a folded term
// would no longer match its folded column. No replacement is itself a character to be replaced, so
// the order of the pairs does not matter.
const std::vector<std::pair<QString, QString>>& SearchQueryBuilder::UmlautReplacements()
{
    static const std::vector<std::pair<QString, QString>> replacements{
        {QStringLiteral("Ü"), QStringLiteral("U")}, {QStringLiteral("ü"), QStringLiteral("u")},
        {QStringLiteral("Ö"), QStringLiteral("O")}, {QStringLiteral("ö"), QStringLiteral("o")},
        {QStringLiteral("Ä"), QStringLiteral("A")}, {QStringLiteral("ä"), QStringLiteral("a")},
        {QStringLiteral("ß"), QStringLiteral("s")},
    };
    return replacements;
}

SearchQueryBuilder::SearchQueryBuilder(QString baseQuery)
    : _baseQuery(std::move(baseQuery))
{
    if (_baseQuery.isNull())
        throw System::ArgumentNullException(QStringLiteral("baseQuery"));
    if (!_baseQuery.contains(SearchPlaceholder)) {
        const QString lineBreak = QStringLiteral("\r\n\t\t\t\t\t");
        throw System::ArgumentOutOfRangeException(
            QStringLiteral("baseQuery"),
            QStringLiteral("baseQuery must contain the SearchPlaceholder Wildcard somewhere in its query! ")
                + lineBreak + QStringLiteral("This gets replaced by the actual search string. Example:")
                + lineBreak + QStringLiteral("select * from Table where ") + SearchPlaceholder);
    }
}

SearchQueryBuilder& SearchQueryBuilder::SearchFor(QStringList searchTerms)
{
    _searchTerms = std::move(searchTerms);
    return *this;
}

// A null term removes the search. Otherwise empty parts are dropped, so with a space as separator
// "a  b" gives the two terms "a" and "b".
SearchQueryBuilder& SearchQueryBuilder::SearchFor(const QString& searchTerm, QChar splitCharacter)
{
    if (searchTerm.isNull())
        _searchTerms.reset();
    else
        _searchTerms = searchTerm.split(splitCharacter, Qt::SkipEmptyParts);
    return *this;
}

SearchQueryBuilder& SearchQueryBuilder::SearchIn(QStringList searchProperties)
{
    // Checked before the assignment, so a refused name leaves the earlier columns in place.
    for (const QString& column : searchProperties)
        (void)QuoteColumn(column); // refused here already, not only when the query is built
    _searchProperties = std::move(searchProperties);
    return *this;
}

SearchQueryBuilder& SearchQueryBuilder::DoNotReplaceUmlauts() noexcept
{
    _replaceUmlauts = false;
    return *this;
}

// These values take the first parameter numbers, ahead of the search terms.
SearchQueryBuilder& SearchQueryBuilder::WithAdditionalParameters(std::vector<SqlValue> parameters)
{
    _additionalParameters = std::move(parameters);
    return *this;
}

void SearchQueryBuilder::RequireSearchProperties() const
{
    if (!_searchProperties)
        throw System::ArgumentNullException(QStringLiteral("_searchProperties"));
}

QString SearchQueryBuilder::BuildQuery() const
{
    // Without terms the placeholder becomes the always true "1", so the search excludes no row and
    // no columns are required.
    QString condition = QStringLiteral("1");
    if (_searchTerms && !_searchTerms->isEmpty()) {
        RequireSearchProperties();
        condition = CreateSearchString(*_searchTerms, *_searchProperties, GetParameterStartIndex(),
                                       _replaceUmlauts);
    }
    QString query = _baseQuery;
    // Replaces every occurrence of the placeholder; numbered parameters let the repeated
    // conditions share the same values.
    query.replace(SearchPlaceholder, condition, Qt::CaseSensitive);
    return query;
}

std::vector<SqlValue> SearchQueryBuilder::BuildParameters() const
{
    // The order must follow the numbering in BuildQuery: additional parameters first, then one
    // value per term.
    std::vector<SqlValue> parameters = _additionalParameters.value_or(std::vector<SqlValue>());
    if (!_searchTerms)
        return parameters;
    for (const QString& term : *_searchTerms)
        parameters.push_back(SqlValue::Text(_replaceUmlauts ? ReplaceUmlauts(term) : term));
    return parameters;
}

// With two additional parameters the offset is 2, and the first term is bound as ?3.
int SearchQueryBuilder::GetParameterStartIndex() const noexcept
{
    return _additionalParameters ? int(_additionalParameters->size()) : 0;
}

// Joins one group per term with "and". The term at position i uses offset + i, however many
// columns are searched.
QString SearchQueryBuilder::CreateSearchString(const QStringList& searchTerms,
                                               const QStringList& sqlSearchedProperties,
                                               int parameterStartOffset, bool replaceUmlauts)
{
    QStringList groups;
    for (qsizetype i = 0; i < searchTerms.size(); ++i)
        groups.append(CreateSqlSearchString(parameterStartOffset + int(i), sqlSearchedProperties, replaceUmlauts));
    return groups.join(QStringLiteral(" and "));
}

// Accepts "Name" or "Table.Name" and quotes each part by itself, since quoting the whole would
// make the dot part of the name. "a.b.c" and "Table." are refused.
QString SearchQueryBuilder::QuoteColumn(const QString& column)
{
    const QStringList parts = column.split(QLatin1Char('.'));
    if (parts.size() > 2 || std::any_of(parts.begin(), parts.end(), [](const QString& part) { return part.isEmpty(); }))
        throw System::ArgumentException(
            QStringLiteral("%1 is neither a column name nor a table and a column name joined by a dot").arg(column),
            QStringLiteral("searchProperties"));
    QStringList quoted;
    for (const QString& part : parts)
        quoted.append(Database::SqlIdentifier::Quote(part));
    return quoted.join(QLatin1Char('.'));
}

QString SearchQueryBuilder::CreateSqlSearchString(int index, const QStringList& sqlSearchedProperties,
                                                  bool replaceUmlauts)
{
    // SQLite numbers parameters from 1, hence index + 1: index 0 gives like '%'|| ?1 ||'%'. Each
    // column of the group reuses that number, so a term is bound once.
    const QString pattern = QStringLiteral(" like '%'|| ?%1 ||'%'").arg(index + 1);
    QStringList alternatives;
    for (const QString& name : sqlSearchedProperties) {
        const QString column = QuoteColumn(name);
        alternatives.append((replaceUmlauts ? ReplaceUmlautsSql(column) : column) + pattern);
    }
    return QStringLiteral("(") + alternatives.join(QStringLiteral(" or ")) + QStringLiteral(")");
}

QString SearchQueryBuilder::ReplaceUmlautsSql(const QString& parameter)
{
    const auto& replacements = UmlautReplacements();
    // Opens one REPLACE( per pair around the column; each turn of the loop then closes the
    // innermost open call with its two arguments.
    QString sql = QStringLiteral("REPLACE(").repeated(qsizetype(replacements.size())) + parameter;
    for (const auto& [umlaut, replacement] : replacements)
        sql += QStringLiteral(", '") + umlaut + QStringLiteral("', '") + replacement + QStringLiteral("')");
    return sql;
}

// The counterpart in code for the bound terms: "Größe" becomes "Grose", just as the SQL folds the
// column's text.
QString SearchQueryBuilder::ReplaceUmlauts(QString parameter)
{
    for (const auto& [umlaut, replacement] : UmlautReplacements())
        parameter.replace(umlaut, replacement, Qt::CaseSensitive);
    return parameter;
}

} // namespace Lumivast::Common::Sqlite::Utils::Search
