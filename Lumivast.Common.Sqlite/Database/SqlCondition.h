#pragma once

#include "Lumivast.Common.Sqlite/Database/SqlValue.h"

#include <QString>

#include <vector>

namespace Lumivast::Common::Sqlite::Database {

//! A where-clause fragment with its positional "?" arguments, in placeholder order. This is what
//! a predicate becomes once translated to SQL; table queries combine several with "and".
struct SqlCondition
{
    QString Text;
    std::vector<SqlValue> Args;

    //! Both conditions must hold: "(a) and (b)", a's arguments first.
    [[nodiscard]] static SqlCondition And(const SqlCondition& left, const SqlCondition& right)
    {
        SqlCondition combined;
        combined.Text = QStringLiteral("(") + left.Text + QStringLiteral(") and (") + right.Text
            + QStringLiteral(")");
        combined.Args = left.Args;
        combined.Args.insert(combined.Args.end(), right.Args.begin(), right.Args.end());
        return combined;
    }
};

} // namespace Lumivast::Common::Sqlite::Database
