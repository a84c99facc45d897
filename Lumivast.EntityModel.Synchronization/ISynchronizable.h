#pragma once

#include <QString>

namespace Lumivast::EntityModel::Synchronization {

//! The contract of every synchronised row: its row state and the text of its last failed upload.
//! The accessors carry Get/Set names so that records keep public data members SyncStatus and
//! SyncError, which their table and JSON mappings describe. A null text is "absent".
class ISynchronizable
{
public:
    virtual ~ISynchronizable() = default;

    //! The status identifier; null for a row that the engine has never handled.
    [[nodiscard]] virtual QString GetSyncStatus() const = 0;
    virtual void SetSyncStatus(QString syncStatus) = 0;
    //! The message of the last failed upload of the row, or null.
    [[nodiscard]] virtual QString GetSyncError() const = 0;
    virtual void SetSyncError(QString syncError) = 0;

    //! The text form that messages naming the row use; by default the row's full type name.
    [[nodiscard]] virtual QString ToString() const;

protected:
    ISynchronizable() = default;
    ISynchronizable(const ISynchronizable&) = default;
    ISynchronizable(ISynchronizable&&) = default;
    ISynchronizable& operator=(const ISynchronizable&) = default;
    ISynchronizable& operator=(ISynchronizable&&) = default;
};

} // namespace Lumivast::EntityModel::Synchronization
