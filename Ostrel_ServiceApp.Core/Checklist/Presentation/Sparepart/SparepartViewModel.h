#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistProvider.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/OptionalVariant.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SerialSaver.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SetIfChanged.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <optional>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart {

//! One part of the mould's spare-part list as a row of the spare-parts grid, with the amounts
//! recorded for it in one checklist result. The part's data are plain; the two amounts notify.
class SparepartViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Index READ Index CONSTANT)
    Q_PROPERTY(QVariant MaterialNr READ MaterialNrVariant CONSTANT)
    Q_PROPERTY(QString Description READ Description CONSTANT)
    Q_PROPERTY(QString Dimension READ Dimension CONSTANT)
    Q_PROPERTY(QString Din READ Din CONSTANT)
    Q_PROPERTY(QString Material READ Material CONSTANT)
    Q_PROPERTY(QString Drawing READ Drawing CONSTANT)
    Q_PROPERTY(QVariant PartNr READ PartNrVariant CONSTANT)
    Q_PROPERTY(QVariant Part READ PartVariant CONSTANT)
    Q_PROPERTY(QString Manufacturer READ Manufacturer CONSTANT)
    Q_PROPERTY(QVariant AmountFS READ AmountFSVariant WRITE SetAmountFSVariant NOTIFY AmountFSChanged)
    Q_PROPERTY(QVariant AmountLS READ AmountLSVariant WRITE SetAmountLSVariant NOTIFY AmountLSChanged)

public:
    using OptionalInt = std::optional<std::int32_t>;

    explicit SparepartViewModel(QObject* parent = nullptr);

    //! The provider that stores the amounts; the provider sets itself when it builds the rows.
    void SetChecklistProvider(std::weak_ptr<Shared::Services::IChecklistProvider> value) { _checklistProvider = std::move(value); }

    //! Stores both amounts through the provider and keeps the stored record's id. Nothing is
    //! stored without a part, without a saved result, or while both amounts are null. Saves of one
    //! row run in turn, so a second save reuses the id the first one created.
    [[nodiscard]] QCoro::Task<> CreateSparepartResult();

    [[nodiscard]] QUuid SparepartId() const { return _sparepartId; }
    void SetSparepartId(const QUuid& value) { _sparepartId = value; }
    [[nodiscard]] QUuid SparepartResultId() const { return _sparepartResultId; }
    void SetSparepartResultId(const QUuid& value) { _sparepartResultId = value; }
    [[nodiscard]] QUuid ChecklistResultId() const { return _checklistResultId; }
    void SetChecklistResultId(const QUuid& value) { _checklistResultId = value; }
    [[nodiscard]] std::int32_t Index() const { return _index; }
    void SetIndex(std::int32_t value) { _index = value; }
    [[nodiscard]] OptionalInt MaterialNr() const { return _materialNr; }
    void SetMaterialNr(OptionalInt value) { _materialNr = value; }
    [[nodiscard]] QString Description() const { return _description; }
    void SetDescription(const QString& value) { _description = value; }
    [[nodiscard]] QString Dimension() const { return _dimension; }
    void SetDimension(const QString& value) { _dimension = value; }
    [[nodiscard]] QString Din() const { return _din; }
    void SetDin(const QString& value) { _din = value; }
    [[nodiscard]] QString Material() const { return _material; }
    void SetMaterial(const QString& value) { _material = value; }
    [[nodiscard]] QString Drawing() const { return _drawing; }
    void SetDrawing(const QString& value) { _drawing = value; }
    [[nodiscard]] OptionalInt PartNr() const { return _partNr; }
    void SetPartNr(OptionalInt value) { _partNr = value; }
    [[nodiscard]] OptionalInt Part() const { return _part; }
    void SetPart(OptionalInt value) { _part = value; }
    [[nodiscard]] QString Manufacturer() const { return _manufacturer; }
    void SetManufacturer(const QString& value) { _manufacturer = value; }

    [[nodiscard]] OptionalInt AmountFS() const { return _amountFS; }
    void SetAmountFS(OptionalInt value) { Shared::ViewModels::SetIfChanged(this, _amountFS, value, &SparepartViewModel::AmountFSChanged); }
    [[nodiscard]] OptionalInt AmountLS() const { return _amountLS; }
    void SetAmountLS(OptionalInt value) { Shared::ViewModels::SetIfChanged(this, _amountLS, value, &SparepartViewModel::AmountLSChanged); }

signals:
    void AmountFSChanged();
    void AmountLSChanged();
    //! A save of this view model failed: once per failed round of saves, whoever waited for it.
    void saveFailed(const QString& message);

private:
    [[nodiscard]] QVariant MaterialNrVariant() const { return Shared::ViewModels::ToVariant(_materialNr); }
    [[nodiscard]] QVariant PartNrVariant() const { return Shared::ViewModels::ToVariant(_partNr); }
    [[nodiscard]] QVariant PartVariant() const { return Shared::ViewModels::ToVariant(_part); }
    [[nodiscard]] QVariant AmountFSVariant() const { return Shared::ViewModels::ToVariant(_amountFS); }
    void SetAmountFSVariant(const QVariant& value) { SetAmountFS(Shared::ViewModels::FromVariant<std::int32_t>(value)); }
    [[nodiscard]] QVariant AmountLSVariant() const { return Shared::ViewModels::ToVariant(_amountLS); }
    void SetAmountLSVariant(const QVariant& value) { SetAmountLS(Shared::ViewModels::FromVariant<std::int32_t>(value)); }

    QUuid _sparepartId;
    QUuid _sparepartResultId;
    QUuid _checklistResultId;
    std::int32_t _index = 0;
    OptionalInt _materialNr;
    QString _description;
    QString _dimension;
    QString _din;
    QString _material;
    QString _drawing;
    OptionalInt _partNr;
    OptionalInt _part;
    QString _manufacturer;
    OptionalInt _amountFS;
    OptionalInt _amountLS;
    std::weak_ptr<Shared::Services::IChecklistProvider> _checklistProvider;
    Shared::ViewModels::SerialSaver* _saver;
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart
