#pragma once

#include "tests/Ostrel_ServiceApp.Core/support/SignedInUserDatabase.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ErosionLabelService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/LayerService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/MeasurementService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/PressureService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/SparepartService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/TranslationService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Checklist.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistEntry.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ErosionLabel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ErosionResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/HardnessDropdownValue.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerDropdownValue.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerEntry.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Measurement.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Mould.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Pressure.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ServiceGroup.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Sparepart.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/SparepartList.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/SparepartResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Translations.h"

#include <QString>
#include <QUuid>

#include <memory>

namespace Ostrel_ServiceApp::Core::Tests {

//! A signed-in user's database seeded with one mould of a service group with two checklists that
//! hold an entry of every type, translated names in "de-DE", and stored results for some entries
//! (others have none yet), plus the real domain services over it. Names of the rows say what
//! each one is there to show.
class SeededChecklists
{
public:
    SeededChecklists();

    //! Stores a translation in "de-DE" for a new field and answers the field id.
    QUuid Text(const QString& text);
    //! A checklist entry of the list with the given type code, order and translated name.
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistEntry> Entry(const QUuid& listId, const QString& type,
                                                                          std::int32_t order, const QString& name);
    //! A stored result of the entry for the mould.
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistResult> Result(const QUuid& entryId, const QString& status,
                                                                            const QString& text = QStringLiteral(""));

    SignedInUserDatabase Db;
    std::shared_ptr<Shared::Services::TranslationService> Translations = std::make_shared<Shared::Services::TranslationService>(Db.Users);
    std::shared_ptr<Shared::Services::ChecklistService> Checklists =
        std::make_shared<Shared::Services::ChecklistService>(Db.Users, Translations);
    std::shared_ptr<Shared::Services::SparepartService> Spareparts = std::make_shared<Shared::Services::SparepartService>(Db.Users);
    std::shared_ptr<Shared::Services::ErosionLabelService> ErosionLabels =
        std::make_shared<Shared::Services::ErosionLabelService>(Db.Users);
    std::shared_ptr<Shared::Services::MeasurementService> Measurements =
        std::make_shared<Shared::Services::MeasurementService>(Db.Users);
    std::shared_ptr<Shared::Services::LayerService> Layers = std::make_shared<Shared::Services::LayerService>(Db.Users);
    std::shared_ptr<Shared::Services::PressureService> Pressures = std::make_shared<Shared::Services::PressureService>(Db.Users);

    // The mould and its master data.
    std::shared_ptr<Shared::Services::Sync::Models::ServiceGroup> Group;
    std::shared_ptr<Shared::Services::Sync::Models::SparepartList> PartList;
    std::shared_ptr<Shared::Services::Sync::Models::Sparepart> PartOne, PartTwo;
    std::shared_ptr<Shared::Services::Sync::Models::Mould> MouldRow;
    //! A stored mould without service group.
    std::shared_ptr<Shared::Services::Sync::Models::Mould> MouldWithoutGroup;

    // First checklist ("Vorprüfung"): entries stored in the order 3, 1, 2, 2, 0, 5.
    std::shared_ptr<Shared::Services::Sync::Models::Checklist> First;
    //! Normal, order 3: two stored results, the first "finished" with a text.
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistEntry> Visual;
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistResult> VisualResult, VisualSecondResult;
    //! Erosion, order 1: three labels, a stored erosion result for the second (two for it, in fact:
    //! the first of them counts).
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistEntry> Erosion;
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistResult> ErosionResult;
    std::shared_ptr<Shared::Services::Sync::Models::ErosionLabel> LabelOne, LabelTwo, LabelThree;
    std::shared_ptr<Shared::Services::Sync::Models::ErosionResult> LabelTwoDone, LabelTwoLater;
    //! Spare parts, order 2: amounts 2 and none stored for the first part.
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistEntry> Parts;
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistResult> PartsResult;
    std::shared_ptr<Shared::Services::Sync::Models::SparepartResult> PartOneAmounts;
    //! Hardness, order 2 (after the spare parts, stored after them): four slots, values stored at
    //! positions 2 (twice: the later one wins) and 7, the second dropdown value chosen.
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistEntry> HardnessFirst;
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistResult> HardnessFirstResult;
    std::shared_ptr<Shared::Services::Sync::Models::HardnessDropdownValue> HardSoft, HardHard;
    std::shared_ptr<Shared::Services::Sync::Models::Measurement> HardnessAtTwoEarly, HardnessAtTwo, HardnessAtSeven;
    //! Order 0, a type code that no pane knows ("pdf", shown as a normal entry): no result yet.
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistEntry> Manual;
    //! Layer, order 5: dropdown values of sides 0, 1, 2 (one without and one with right side), 3;
    //! a stored layer result with both choices.
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistEntry> LayerWithBoth;
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistResult> LayerWithBothResult;
    std::shared_ptr<Shared::Services::Sync::Models::LayerEntry> LayerDefinition;
    std::shared_ptr<Shared::Services::Sync::Models::LayerDropdownValue> LeftValue, RightValue, TopPlain, TopWithRight, Elsewhere;
    std::shared_ptr<Shared::Services::Sync::Models::LayerResult> LayerStored;

    // Second checklist ("Endprüfung").
    std::shared_ptr<Shared::Services::Sync::Models::Checklist> Second;
    //! Hardness, order 0, three slots: no result yet.
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistEntry> HardnessSecond;
    //! Board thickness, order 1, two slots, a value stored at position 1.
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistEntry> Board;
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistResult> BoardResult;
    std::shared_ptr<Shared::Services::Sync::Models::Measurement> BoardAtOne;
    //! Pressure, order 2: a stored "water" test.
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistEntry> PressureWater;
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistResult> PressureWaterResult;
    std::shared_ptr<Shared::Services::Sync::Models::Pressure> WaterTest;
    //! Pressure, order 3: a stored result without test.
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistEntry> PressureNone;
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistResult> PressureNoneResult;
    //! Layer, order 4, without layer definition.
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistEntry> LayerUndefined;
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistResult> LayerUndefinedResult;
    //! Normal, order 5, with a reference image (BlobId), no result yet.
    std::shared_ptr<Shared::Services::Sync::Models::ChecklistEntry> WithImage;
    QUuid ReferenceBlobId = QUuid::createUuid();
};

} // namespace Ostrel_ServiceApp::Core::Tests
