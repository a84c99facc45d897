#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnection.h"
#include "Lumivast.Common.Sqlite/Database/SqlValue.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <ranges>
#include <utility>
#include <vector>

namespace Lumivast::Common::Sqlite::Utils::Search {

//! Builds a free-text search over several columns into a given query: every search term must
//! occur, as a substring, in at least one searched column; German umlauts and "ß" are folded to
//! their base letters on both sides unless switched off. The caller writes the rest of the query
//! and marks the place of the condition with `SearchPlaceholder`.
//!
//! The terms never enter the statement's text: each is bound as a numbered parameter, after the
//! additional parameters. The columns are identifiers: a column name, or a table (or alias) and a
//! column name joined by a dot; the builder quotes every part, so a column is never SQL of its
//! own, and the only expressions it writes around them are its own (the umlaut folding). "%" and
//! "_" inside a term keep their LIKE meaning. Not synchronised: one builder per query.
class SearchQueryBuilder
{
public:
    static inline const QString SearchPlaceholder = QStringLiteral("__SEARCH__");
    //! Each umlaut and its replacement, in the order they are applied.
    static const std::vector<std::pair<QString, QString>>& UmlautReplacements();

    //! ArgumentNullException("baseQuery") for a null query, ArgumentOutOfRangeException
    //! ("baseQuery") for a query without the placeholder.
    explicit SearchQueryBuilder(QString baseQuery);

    SearchQueryBuilder& SearchFor(QStringList searchTerms);
    template <std::ranges::input_range Range>
        requires(std::convertible_to<std::ranges::range_reference_t<Range>, QString>
                 && !std::convertible_to<Range, QString>)
    SearchQueryBuilder& SearchFor(Range&& searchTerms)
    {
        QStringList terms;
        for (auto&& term : searchTerms)
            terms.append(QString(term));
        return SearchFor(std::move(terms));
    }
    //! The non-empty parts of `searchTerm` split at `splitCharacter`; a null text gives no terms.
    SearchQueryBuilder& SearchFor(const QString& searchTerm, QChar splitCharacter);
    //! The columns to search in ("Name" or "p.Name"). ArgumentException("searchProperties") for
    //! an empty name, an empty part or more than one dot.
    SearchQueryBuilder& SearchIn(QStringList searchProperties);
    template <std::ranges::input_range Range>
        requires(std::convertible_to<std::ranges::range_reference_t<Range>, QString>
                 && !std::convertible_to<Range, QString>)
    SearchQueryBuilder& SearchIn(Range&& searchProperties)
    {
        QStringList columns;
        for (auto&& column : searchProperties)
            columns.append(QString(column));
        return SearchIn(std::move(columns));
    }
    SearchQueryBuilder& DoNotReplaceUmlauts() noexcept;
    //! Values bound ahead of the terms, as parameters 1 to k of the base query.
    SearchQueryBuilder& WithAdditionalParameters(std::vector<Database::SqlValue> parameters);

    //! Runs the built query on `connection`, rows as T. ArgumentNullException
    //! ("_searchProperties") at once when no columns were given; SQL errors fault the task.
    template <typename T>
    [[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<T>>> Execute(Database::SQLiteAsyncConnection& connection) const
    {
        RequireSearchProperties();
        return connection.QueryAsync<T>(BuildQuery(), BuildParameters());
    }

    //! The base query with every placeholder replaced by the condition ("1" without terms).
    //! ArgumentNullException("_searchProperties") with terms but without columns.
    [[nodiscard]] QString BuildQuery() const;
    //! The additional parameters, then the terms (folded unless switched off).
    [[nodiscard]] std::vector<Database::SqlValue> BuildParameters() const;
    //! The number of additional parameters.
    [[nodiscard]] int GetParameterStartIndex() const noexcept;

    //! One parenthesised group per term, joined by " and "; term i is parameter
    //! `parameterStartOffset` + i + 1.
    [[nodiscard]] static QString CreateSearchString(const QStringList& searchTerms,
                                                    const QStringList& sqlSearchedProperties,
                                                    int parameterStartOffset, bool replaceUmlauts);
    //! "("col" like '%'|| ?n ||'%' or ...)" with n = `index` + 1, every column quoted.
    [[nodiscard]] static QString CreateSqlSearchString(int index, const QStringList& sqlSearchedProperties,
                                                       bool replaceUmlauts);
    //! The expression wrapped in one SQL REPLACE per umlaut.
    [[nodiscard]] static QString ReplaceUmlautsSql(const QString& parameter);
    //! The text with every umlaut replaced.
    [[nodiscard]] static QString ReplaceUmlauts(QString parameter);

private:
    void RequireSearchProperties() const;
    //! The column quoted part by part; ArgumentException("searchProperties") when it is none.
    [[nodiscard]] static QString QuoteColumn(const QString& column);

    QString _baseQuery;
    std::optional<QStringList> _searchTerms;
    std::optional<QStringList> _searchProperties;
    bool _replaceUmlauts = true;
    std::optional<std::vector<Database::SqlValue>> _additionalParameters;
};

} // namespace Lumivast::Common::Sqlite::Utils::Search
