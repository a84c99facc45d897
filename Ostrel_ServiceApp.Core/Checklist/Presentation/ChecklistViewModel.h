#pragma once

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistEntryViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ObjectListModel.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {

//! One checklist of the open mould with its entries (in ascending order). Id and name are plain;
//! `Entries` notifies when it is replaced.
class ChecklistViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUuid Id READ Id NOTIFY IdChanged)
    Q_PROPERTY(QString Name READ Name NOTIFY NameChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::ObjectListModelBase* Entries READ EntriesModel NOTIFY EntriesChanged)

public:
    using EntryPtr = std::shared_ptr<ChecklistEntryViewModel>;
    using EntryList = Shared::ViewModels::ObjectListModel<ChecklistEntryViewModel>;
    using EntryListPtr = std::shared_ptr<EntryList>;

    explicit ChecklistViewModel(QObject* parent = nullptr);
    ~ChecklistViewModel() override;

    [[nodiscard]] QUuid Id() const { return _id; }
    void SetId(const QUuid& value) { _id = value; }
    [[nodiscard]] QString Name() const { return _name; }
    void SetName(const QString& value) { _name = value; }

    [[nodiscard]] const EntryListPtr& Entries() const { return _entries; }
    void SetEntries(EntryListPtr value);

signals:
    //! Never raised: the id and the name are plain.
    void IdChanged();
    void NameChanged();
    void EntriesChanged();

private:
    [[nodiscard]] Shared::ViewModels::ObjectListModelBase* EntriesModel() const { return _entries.get(); }

    QUuid _id;
    QString _name = QStringLiteral("");
    EntryListPtr _entries = std::make_shared<EntryList>();
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation
