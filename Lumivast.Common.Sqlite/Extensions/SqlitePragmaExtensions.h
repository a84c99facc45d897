#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnection.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"
#include "Lumivast.Common.Sqlite/Exceptions/PragmaException.h"
#include "Lumivast.Common/Collection/OrderedMap.h"
#include "Lumivast.Common/SimpleContracts.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace Lumivast::Common::Sqlite::Extensions {

//! Reading and writing pragmas on a connection. Each pragma statement is one job on the
//! connection under its lock; a set of pragmas does not hold the lock between its entries.
//! Pragma statements cannot take bound values, so names and values are written into the
//! statement: each is checked first (a name is an identifier, optionally schema-qualified; a
//! value is an identifier, a signed number, or a quoted string without its quote inside), and
//! anything else fails with ArgumentException before a statement runs.
class SqlitePragmaExtensions
{
public:
    using PragmaMap = Collection::OrderedMap<QString, QString>;
    using Connection = std::shared_ptr<Database::SQLiteAsyncConnection>;

    SqlitePragmaExtensions() = delete;

    //! GetPragma<QString>.
    [[nodiscard]] static QCoro::Task<QString> GetPragma(Connection connection, QString pragma);

    //! Runs "pragma <name>" as a scalar read: the first column of the first row as T, T's default
    //! when SQLite answers no row (an unknown pragma). A SQLite failure becomes
    //! PragmaException("Failed to get pragma <name>: ...").
    template <typename T>
    [[nodiscard]] static QCoro::Task<T> GetPragma(Connection connection, QString pragma)
    {
        SimpleContracts::RequiresNotNull(connection, QStringLiteral("connection"));
        SimpleContracts::RequiresNotNull(pragma, QStringLiteral("pragma"));
        CheckName(pragma);
        std::optional<Exceptions::PragmaException> failure;
        T value{};
        try {
            QCoro::Task<T> read = connection->ExecuteScalarAsync<T>(QStringLiteral("pragma ") + pragma);
            value = co_await std::move(read);
        } catch (const Database::SQLiteException& error) {
            failure.emplace(QStringLiteral("Failed to get pragma ") + pragma, error);
        }
        if (failure)
            throw *failure;
        co_return value;
    }

    //! Reads each name in order into a map of name to value text; a repeated name gives one
    //! entry. A null name fails with ArgumentNullException("pragmas[<index>]").
    [[nodiscard]] static QCoro::Task<PragmaMap> GetPragmas(Connection connection, std::vector<QString> pragmas);

    //! Runs "pragma <name> = <value text>" as a scalar read, so pragmas that answer a row
    //! (journal_mode) complete normally. A SQLite failure becomes
    //! PragmaException("Failed to set pragma <name> to <value>: ...").
    template <typename T>
    [[nodiscard]] static QCoro::Task<> SetPragma(Connection connection, QString pragma, T value)
    {
        SimpleContracts::RequiresNotNull(connection, QStringLiteral("connection"));
        SimpleContracts::RequiresNotNull(pragma, QStringLiteral("pragma"));
        SimpleContracts::RequiresNotNull(value, QStringLiteral("value"));
        const QString text = ValueText(value);
        CheckName(pragma);
        CheckValue(text);
        std::optional<Exceptions::PragmaException> failure;
        try {
            QCoro::Task<QString> run =
                connection->ExecuteScalarAsync<QString>(QStringLiteral("pragma %1 = %2").arg(pragma, text));
            (void)co_await std::move(run);
        } catch (const Database::SQLiteException& error) {
            failure.emplace(QStringLiteral("Failed to set pragma %1 to %2").arg(pragma, text), error);
        }
        if (failure)
            throw *failure;
    }

    //! Applies the entries in the map's order, one after another, and stops at the first
    //! failure (the entries before it stay applied). A null value fails with
    //! ArgumentNullException("pragmas[<name>]").
    [[nodiscard]] static QCoro::Task<> SetPragmas(Connection connection, PragmaMap pragmas);

    //! The value text of a pragma value: text as it is, numbers locale-free, booleans as
    //! true/false, enumerations as their number.
    template <typename T>
    [[nodiscard]] static QString ValueText(const T& value)
    {
        if constexpr (std::is_same_v<T, QString>)
            return value;
        else if constexpr (std::is_same_v<T, bool>)
            return value ? QStringLiteral("true") : QStringLiteral("false");
        else if constexpr (std::is_enum_v<T>)
            return QString::number(static_cast<std::underlying_type_t<T>>(value));
        else if constexpr (std::is_integral_v<T>)
            return QString::number(value);
        else if constexpr (std::is_floating_point_v<T>)
            return QString::number(value, 'g', 17);
        else if constexpr (requires { value.has_value(); *value; })
            return ValueText(*value);
        else
            static_assert(sizeof(T) == 0, "no pragma value text for this type");
    }

    //! ArgumentException("pragma") unless the name is an identifier, optionally schema-qualified.
    static void CheckName(const QString& pragma);
    //! ArgumentException("value") unless the value text is an identifier, a signed number, or a
    //! string in single or double quotes without that quote inside.
    static void CheckValue(const QString& value);
};

} // namespace Lumivast::Common::Sqlite::Extensions
