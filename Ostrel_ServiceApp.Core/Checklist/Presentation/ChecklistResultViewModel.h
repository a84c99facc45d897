#pragma once

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Erosion/ErosionLabelViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ImageViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Layer/LayerViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Pressure/PressureViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Sparepart/SparepartGridModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Sparepart/SparepartViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Enums/ScreenEnums.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/GridSortModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ObjectListModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {

//! What the technician recorded for one entry on one mould: remark, status and yes/no answer,
//! and what the entry's type adds (photos, layer, pressure, measurement, erosion lines, spare-part
//! rows with their search). The ids are plain; everything else notifies on a real change.
class ChecklistResultViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUuid Id READ Id NOTIFY IdChanged)
    Q_PROPERTY(QString Text READ Text WRITE SetText NOTIFY TextChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::Enums::ChecklistStatus Status READ Status WRITE SetStatus NOTIFY StatusChanged)
    Q_PROPERTY(bool SwitchResult READ SwitchResult WRITE SetSwitchResult NOTIFY SwitchResultChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::ObjectListModelBase* Images READ ImagesModel NOTIFY ImagesChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Checklist::Presentation::Layer::LayerViewModel* Layer READ LayerObject NOTIFY LayerChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Checklist::Presentation::Pressure::PressureViewModel* Pressure READ PressureObject NOTIFY PressureChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Checklist::Presentation::MeasurementViewModel* Measurement READ MeasurementObject NOTIFY MeasurementChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::ObjectListModelBase* ErosionLabels READ ErosionLabelsModel NOTIFY ErosionLabelsChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::ObjectListModelBase* FilteredSpareparts READ FilteredSparepartsModel CONSTANT)
    Q_PROPERTY(QAbstractItemModel* SparepartsGrid READ SparepartsGridObject CONSTANT)
    Q_PROPERTY(QString SparepartsSearchTerm READ SparepartsSearchTerm WRITE SetSparepartsSearchTerm NOTIFY SparepartsSearchTermChanged)

public:
    using ChecklistStatus = Shared::Enums::ChecklistStatus;
    using ImagePtr = std::shared_ptr<Image::ImageViewModel>;
    using ImageList = Shared::ViewModels::ObjectListModel<Image::ImageViewModel>;
    using ImageListPtr = std::shared_ptr<ImageList>;
    using LayerPtr = std::shared_ptr<Layer::LayerViewModel>;
    using PressurePtr = std::shared_ptr<Pressure::PressureViewModel>;
    using MeasurementPtr = std::shared_ptr<MeasurementViewModel>;
    using ErosionLabelPtr = std::shared_ptr<Erosion::ErosionLabelViewModel>;
    using ErosionLabelList = Shared::ViewModels::ObjectListModel<Erosion::ErosionLabelViewModel>;
    using ErosionLabelListPtr = std::shared_ptr<ErosionLabelList>;
    using SparepartPtr = std::shared_ptr<Sparepart::SparepartViewModel>;
    using SparepartList = Shared::ViewModels::ObjectListModel<Sparepart::SparepartViewModel>;
    using SparepartFilter = std::function<bool(const Sparepart::SparepartViewModel&)>;

    explicit ChecklistResultViewModel(QObject* parent = nullptr);
    ~ChecklistResultViewModel() override;

    //! A new, unsaved result of the entry on the mould: empty Id, status None.
    [[nodiscard]] static std::shared_ptr<ChecklistResultViewModel> Create(const QUuid& entryId, const QUuid& mouldId);

    [[nodiscard]] QUuid Id() const { return _id; }
    void SetId(const QUuid& value) { _id = value; }
    [[nodiscard]] QUuid ChecklistEntryId() const { return _checklistEntryId; }
    void SetChecklistEntryId(const QUuid& value) { _checklistEntryId = value; }
    [[nodiscard]] QUuid MouldId() const { return _mouldId; }
    void SetMouldId(const QUuid& value) { _mouldId = value; }

    [[nodiscard]] QString Text() const { return _text; }
    void SetText(const QString& value);
    [[nodiscard]] ChecklistStatus Status() const { return _status; }
    void SetStatus(ChecklistStatus value);
    [[nodiscard]] bool SwitchResult() const { return _switchResult; }
    void SetSwitchResult(bool value);

    //! The photos; the list is made when first read.
    [[nodiscard]] const ImageListPtr& Images() const;
    void SetImages(ImageListPtr value);
    //! Shows `images` as the photos, in one reset. Before anything read the photos, no photos
    //! leave the list unmade: made later, it is empty all the same.
    void ResetImages(QList<ImagePtr> images);
    [[nodiscard]] const LayerPtr& Layer() const { return _layer; }
    void SetLayer(LayerPtr value);
    [[nodiscard]] const PressurePtr& Pressure() const { return _pressure; }
    void SetPressure(PressurePtr value);
    [[nodiscard]] const MeasurementPtr& Measurement() const { return _measurement; }
    void SetMeasurement(MeasurementPtr value);
    //! The erosion lines; the list is made when first read.
    [[nodiscard]] const ErosionLabelListPtr& ErosionLabels() const;
    void SetErosionLabels(ErosionLabelListPtr value);

    //! Every spare-part row, whatever the search.
    [[nodiscard]] const QList<SparepartPtr>& Spareparts() const { return _spareparts; }
    //! The spare-part rows that pass the current search, a live read-only view of the rows. Made
    //! when first read (with the grid below), so results whose pane never shows rows build no view.
    [[nodiscard]] const SparepartList& FilteredSpareparts() const;
    //! The filtered rows as the spare-parts grid shows them, sortable by column.
    [[nodiscard]] Shared::ViewModels::GridSortModel& SparepartsGrid() const;
    [[nodiscard]] QString SparepartsSearchTerm() const { return _sparepartsSearchTerm; }
    //! A new term filters the rows anew; the same term again changes nothing.
    void SetSparepartsSearchTerm(const QString& value);
    //! Replaces the result's spare-part rows by `spareparts`, in their order; of rows that share a
    //! SparepartId the later one stays, in the place of the first.
    void AddSpareparts(const QList<SparepartPtr>& spareparts);

signals:
    //! Never raised: the id is plain.
    void IdChanged();
    void TextChanged();
    void StatusChanged();
    void SwitchResultChanged();
    void ImagesChanged();
    void LayerChanged();
    void PressureChanged();
    void MeasurementChanged();
    void ErosionLabelsChanged();
    void SparepartsSearchTermChanged();

private:
    //! The filtered rows, their table and its sorted view.
    struct SparepartView;

    //! The row filter of a search term: a blank term accepts every row; otherwise a row passes when
    //! the term, lower-cased once, is contained in one of its fields lower-cased (material number,
    //! description, dimension, DIN, material, drawing, part numbers, manufacturer).
    [[nodiscard]] static SparepartFilter CreateSearchFilter(const QString& term);
    //! The rows that pass the current filter, in the rows' order.
    [[nodiscard]] QList<SparepartPtr> RowsPassingFilter() const;
    //! Brings the filtered view, when made, in line with the rows and the current filter: row by
    //! row for a few changes, in one reset for more than 25.
    void ApplyFilter();
    //! The view of the rows, made on first use.
    [[nodiscard]] SparepartView& SparepartRowsView() const;

    [[nodiscard]] Shared::ViewModels::ObjectListModelBase* ImagesModel() const { return Images().get(); }
    [[nodiscard]] Layer::LayerViewModel* LayerObject() const { return _layer.get(); }
    [[nodiscard]] Pressure::PressureViewModel* PressureObject() const { return _pressure.get(); }
    [[nodiscard]] MeasurementViewModel* MeasurementObject() const { return _measurement.get(); }
    [[nodiscard]] Shared::ViewModels::ObjectListModelBase* ErosionLabelsModel() const { return ErosionLabels().get(); }
    [[nodiscard]] Shared::ViewModels::ObjectListModelBase* FilteredSparepartsModel() const;
    [[nodiscard]] QAbstractItemModel* SparepartsGridObject() const;

    QUuid _id;
    QUuid _checklistEntryId;
    QUuid _mouldId;
    QString _text = QStringLiteral("");
    ChecklistStatus _status = ChecklistStatus::None;
    bool _switchResult = false;
    // Made on first read (then the flag is set, also when a setter put none there).
    mutable ImageListPtr _images;
    mutable bool _imagesMade = false;
    LayerPtr _layer;
    PressurePtr _pressure;
    MeasurementPtr _measurement;
    mutable ErosionLabelListPtr _erosionLabels;
    mutable bool _erosionLabelsMade = false;
    QString _sparepartsSearchTerm = QStringLiteral("");
    //! The rows, at most one per spare part (keyed by the SparepartId's text form).
    QList<SparepartPtr> _spareparts;
    SparepartFilter _sparepartFilter;
    mutable std::unique_ptr<SparepartView> _sparepartView;
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation
