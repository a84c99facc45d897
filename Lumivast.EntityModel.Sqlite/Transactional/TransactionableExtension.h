#pragma once

#include "Lumivast.EntityModel/Transactional/ITransactionable.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/System/ArgumentException.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>

namespace Lumivast::EntityModel::Sqlite::Transactional {

//! Runs one asynchronous unit of work in a transaction: begin, await the work, commit; when the
//! work fails, roll back and raise the work's own failure. The whole work runs while the
//! transaction holds its transactionable's lock, so it must not begin another transaction on
//! the same transactionable. The token only cancels the begin; work that needs cancellation
//! carries its own token.
class TransactionableExtension
{
public:
    TransactionableExtension() = delete;

    //! ArgumentNullException naming "No Action to Executed!" for an empty action, before any
    //! begin. A failing commit raises its own failure (the transaction has rolled itself back);
    //! a failing rollback after failed work is logged, and the work's failure raised.
    template <typename T>
    [[nodiscard]] static QCoro::Task<T> RunInTransaction(EntityModel::Transactional::ITransactionable& transactionable,
                                                         std::function<QCoro::Task<T>()> action,
                                                         std::stop_token ct = {})
    {
        if (!action)
            throw Common::System::ArgumentNullException(QStringLiteral("No Action to Executed!"));
        QCoro::Task<std::unique_ptr<EntityModel::Transactional::ITransaction>> begin =
            transactionable.BeginTransactionAsync(ct);
        std::unique_ptr<EntityModel::Transactional::ITransaction> transaction = co_await std::move(begin);

        std::exception_ptr workFailure;
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
        try {
            QCoro::Task<T> work = action();
            if constexpr (std::is_void_v<T>) {
                co_await std::move(work);
                value.emplace(true);
            } else {
                value.emplace(co_await std::move(work));
            }
        } catch (...) {
            workFailure = std::current_exception();
        }

        if (workFailure) {
            std::exception_ptr rollbackFailure;
            try {
                QCoro::Task<> rollback = transaction->Rollback();
                co_await std::move(rollback);
            } catch (...) {
                rollbackFailure = std::current_exception();
            }
            if (rollbackFailure)
                Common::Debugging::Logger::Error(QStringLiteral("Could not rollback Transaction after the work failed! ")
                                                 + Common::System::ExceptionFullText(rollbackFailure));
            std::rethrow_exception(workFailure);
        }

        QCoro::Task<> commit = transaction->Commit();
        co_await std::move(commit);
        if constexpr (!std::is_void_v<T>)
            co_return std::move(*value);
    }

    //! The form for work without a result.
    [[nodiscard]] static QCoro::Task<> RunInTransaction(EntityModel::Transactional::ITransactionable& transactionable,
                                                        std::function<QCoro::Task<>()> action,
                                                        std::stop_token ct = {})
    {
        return RunInTransaction<void>(transactionable, std::move(action), std::move(ct));
    }
};

} // namespace Lumivast::EntityModel::Sqlite::Transactional
