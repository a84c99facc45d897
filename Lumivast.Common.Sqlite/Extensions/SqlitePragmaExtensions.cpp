#include "Lumivast.Common.Sqlite/Extensions/SqlitePragmaExtensions.h"

#include "Lumivast.Common/System/ArgumentException.h"

#include <QRegularExpression>

namespace Lumivast::Common::Sqlite::Extensions {

void SqlitePragmaExtensions::CheckName(const QString& pragma)
{
    // The optional group admits one schema prefix: main.user_version matches, a.b.c does not.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!name.match(pragma).hasMatch())
        throw System::ArgumentException(QStringLiteral("Not a pragma name: %1").arg(pragma), QStringLiteral("pragma"));
}

void SqlitePragmaExtensions::CheckValue(const QString& value)
{
    // The outer group makes both anchors apply to each alternative; without it they would bind
    // only to the first and the last. So -2000, .5 and 1e+20 match as numbers, while two words
    // need quotes.
    static const QRegularExpression allowed(QStringLiteral(
        "^(?:[A-Za-z_][A-Za-z0-9_]*"                            // an identifier: WAL, NORMAL, true
        "|[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?" // a signed number
        "|\"[^\"]*\"|'[^']*')$"));                              // a quoted string
    if (!allowed.match(value).hasMatch())
        throw System::ArgumentException(QStringLiteral("Not a pragma value: %1").arg(value), QStringLiteral("value"));
}

QCoro::Task<QString> SqlitePragmaExtensions::GetPragma(Connection connection, QString pragma)
{
    return GetPragma<QString>(std::move(connection), std::move(pragma));
}

QCoro::Task<SqlitePragmaExtensions::PragmaMap> SqlitePragmaExtensions::GetPragmas(Connection connection,
                                                                                 std::vector<QString> pragmas)
{
    SimpleContracts::RequiresNotNull(connection, QStringLiteral("connection"));
    PragmaMap values;
    for (std::size_t i = 0; i < pragmas.size(); ++i) {
        const QString& name = pragmas[i];
        // Checked when the loop gets here, so the names before a null one have already been read.
        if (name.isNull())
            throw System::ArgumentNullException(QStringLiteral("pragmas[%1]").arg(i));
        QCoro::Task<QString> read = GetPragma<QString>(connection, name);
        QString value = co_await std::move(read);
        // A repeated name is read again and the later value replaces the earlier one.
        values.InsertOrAssign(name, std::move(value));
    }
    co_return values;
}

QCoro::Task<> SqlitePragmaExtensions::SetPragmas(Connection connection, PragmaMap pragmas)
{
    SimpleContracts::RequiresNotNull(connection, QStringLiteral("connection"));
    // The map is a by-value parameter kept in the coroutine's frame, so these references stay
    // valid across each suspension.
    for (const auto& [name, value] : pragmas) {
        if (value.isNull())
            throw System::ArgumentNullException(QStringLiteral("pragmas[") + name + QLatin1Char(']'));
        QCoro::Task<> set = SetPragma<QString>(connection, name, value);
        co_await std::move(set);
    }
}

} // namespace Lumivast::Common::Sqlite::Extensions
