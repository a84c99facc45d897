/*
 * Pairs an optional spare-part list id with a name that QML can read, write and observe; the id is
 * reachable from C++ only and changes without a signal.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SetIfChanged.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart {

//! One spare-part list as a choice of the mould form's picker.
class SparepartListViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName NOTIFY NameChanged)

public:
    // CreateEmpty hands instances out in a shared_ptr, whose count must decide their deletion; a
    // QML engine owning the object as well would delete it a second time.
    explicit SparepartListViewModel(QObject* parent = nullptr) : QObject(parent) { Shared::ViewModels::KeepCppOwnership(this); }

    //! The choice of no spare-part list: neither a name nor an id.
    [[nodiscard]] static std::shared_ptr<SparepartListViewModel> CreateEmpty()
    {
        return std::make_shared<SparepartListViewModel>();
    }

    // No value means that no list is chosen, which is also the state after construction.
    [[nodiscard]] std::optional<QUuid> SparepartListId() const { return _sparepartListId; }
    void SetSparepartListId(std::optional<QUuid> value) { _sparepartListId = value; }

    [[nodiscard]] QString Name() const { return _name; }
    void SetName(const QString& value) { Shared::ViewModels::SetIfChanged(this, _name, value, &SparepartListViewModel::NameChanged); }

signals:
    void NameChanged();

private:
    std::optional<QUuid> _sparepartListId;
    QString _name;
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart
