#pragma once

#include "Lumivast.Common.Sqlite/Views/ISqliteView.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace Lumivast::Common::Sqlite::Views {

//! The base of SQL views: a concrete view gives its name and its select statement, and the base
//! creates and drops it. The name is the view's plain name; the base quotes it in every statement
//! it writes. A temporary view lives only as long as the connection that created it.
class SqliteBaseView : public ISqliteView
{
public:
    explicit SqliteBaseView(bool tempView = false) noexcept : _tempView(tempView) {}

    [[nodiscard]] QString Name() const override = 0;
    //! The select statement that defines the view, without a trailing semicolon; it may read the
    //! database (also the old view, which still exists while it runs).
    [[nodiscard]] virtual QCoro::Task<QString> Content(Connection connection) = 0;

    //! Gets the content, drops an older view of the name, then runs
    //! "CREATE [TEMP] VIEW "{Name}" AS {content};". A failure after the drop leaves no view.
    [[nodiscard]] QCoro::Task<> Create(Connection connection) override;
    //! "DROP VIEW IF EXISTS "{Name}";".
    [[nodiscard]] QCoro::Task<> Drop(Connection connection) override;

    [[nodiscard]] bool IsTempView() const noexcept { return _tempView; }

private:
    bool _tempView;
};

} // namespace Lumivast::Common::Sqlite::Views
