/*
 * Checks the checklist, entry and result view models from both sides: C++ callers use the typed
 * getters and setters, while QML goes through Qt properties and change signals. A checklist holds
 * its entries in a list model, an entry holds its result, and the entry's way back to the
 * checklist does not own it. The tests count signals around setter calls, read members by property
 * name, and follow the photo and erosion lists through being filled, read and replaced. Together
 * they fix which changes QML hears about and which object it gets.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistViewModel.h"

#include "tests/Ostrel_ServiceApp.Core/support/Notifications.h"

#include <gtest/gtest.h>

#include <functional>

using Ostrel_ServiceApp::Core::Tests::Notifications;
using namespace Ostrel_ServiceApp::Core::Checklist::Presentation;
using Ostrel_ServiceApp::Core::Shared::Enums::ChecklistStatus;
using Ostrel_ServiceApp::Core::Shared::Enums::ChecklistType;

// A fresh result already knows its entry and mould, but its own id stays null, which marks it as
// not stored. The lists exist and are empty, whereas layer, pressure and measurement are null
// until something sets them.
TEST(ChecklistViewModelsTest, ANewResultBelongsToItsEntryAndMouldAndIsNotStoredYet)
{
    const QUuid entryId = QUuid::createUuid();
    const QUuid mouldId = QUuid::createUuid();
    const auto result = ChecklistResultViewModel::Create(entryId, mouldId);

    EXPECT_EQ(result->ChecklistEntryId(), entryId);
    EXPECT_EQ(result->MouldId(), mouldId);
    EXPECT_TRUE(result->Id().isNull());
    EXPECT_EQ(result->Status(), ChecklistStatus::None);
    EXPECT_EQ(result->Text(), QStringLiteral(""));
    // QString treats a null and an empty string as equal, so the comparison above would pass for
    // both. This line adds that the text is empty but not null.
    EXPECT_FALSE(result->Text().isNull());
    EXPECT_FALSE(result->SwitchResult());
    EXPECT_EQ(result->Images()->Count(), 0);
    EXPECT_EQ(result->ErosionLabels()->Count(), 0);
    EXPECT_EQ(result->FilteredSpareparts().Count(), 0);
    EXPECT_EQ(result->Layer(), nullptr);
    EXPECT_EQ(result->Pressure(), nullptr);
    EXPECT_EQ(result->Measurement(), nullptr);
}

// The rows share these objects and run in table order, so a row may rely on the state left by the
// one before. "status again" expects 0 because "status changed" has already set Finished; moved to
// the front, it would count 1.
TEST(ChecklistViewModelsTest, NotifyingPropertiesNotifyOnlyOnARealChangeAndPlainOnesNever)
{
    ChecklistResultViewModel result;
    ChecklistEntryViewModel entry;
    ChecklistViewModel checklist;
    const auto otherResult = std::make_shared<ChecklistResultViewModel>();

    struct Case
    {
        const char* Name;
        // Deferred so that the setters run inside the loop, one row after another, and not while
        // the table is being built.
        std::function<int()> Run;
        int Expected;
    };
    // Several rows fold repeated calls into one count. "entry selected" sets true, true, false and
    // expects 2, since the middle call changes nothing. Results compare by identity, so another
    // default-built result still notifies. For the entries, handing back the current list is
    // silent and a new list counts 1.
    const std::vector<Case> cases = {
        {"status changed", [&] { return Notifications(result, &ChecklistResultViewModel::StatusChanged, [&] { result.SetStatus(ChecklistStatus::Finished); }); }, 1},
        {"status again", [&] { return Notifications(result, &ChecklistResultViewModel::StatusChanged, [&] { result.SetStatus(ChecklistStatus::Finished); }); }, 0},
        {"text changed", [&] { return Notifications(result, &ChecklistResultViewModel::TextChanged, [&] { result.SetText(QStringLiteral("Riss")); }); }, 1},
        {"text again", [&] { return Notifications(result, &ChecklistResultViewModel::TextChanged, [&] { result.SetText(QStringLiteral("Riss")); }); }, 0},
        {"switch changed", [&] { return Notifications(result, &ChecklistResultViewModel::SwitchResultChanged, [&] { result.SetSwitchResult(true); }); }, 1},
        {"switch again", [&] { return Notifications(result, &ChecklistResultViewModel::SwitchResultChanged, [&] { result.SetSwitchResult(true); }); }, 0},
        {"result id", [&] { return Notifications(result, &ChecklistResultViewModel::IdChanged, [&] { result.SetId(QUuid::createUuid()); }); }, 0},
        {"entry order", [&] { return Notifications(entry, &ChecklistEntryViewModel::OrderChanged, [&] { entry.SetOrder(4); }); }, 0},
        {"entry id", [&] { return Notifications(entry, &ChecklistEntryViewModel::IdChanged, [&] { entry.SetId(QUuid::createUuid()); }); }, 0},
        {"entry type", [&] { return Notifications(entry, &ChecklistEntryViewModel::TypeChanged, [&] { entry.SetType(ChecklistType::Layer); entry.SetType(ChecklistType::Layer); }); }, 1},
        {"entry selected", [&] { return Notifications(entry, &ChecklistEntryViewModel::IsSelectedChanged, [&] { entry.SetIsSelected(true); entry.SetIsSelected(true); entry.SetIsSelected(false); }); }, 2},
        {"result object", [&] { return Notifications(entry, &ChecklistEntryViewModel::ResultChanged, [&] { entry.SetResult(otherResult); entry.SetResult(otherResult); }); }, 1},
        {"an equal but other result object", [&] { return Notifications(entry, &ChecklistEntryViewModel::ResultChanged, [&] { entry.SetResult(std::make_shared<ChecklistResultViewModel>()); }); }, 1},
        {"checklist name", [&] { return Notifications(checklist, &ChecklistViewModel::NameChanged, [&] { checklist.SetName(QStringLiteral("Wartung")); }); }, 0},
        {"checklist entries", [&] { return Notifications(checklist, &ChecklistViewModel::EntriesChanged, [&] { checklist.SetEntries(checklist.Entries()); checklist.SetEntries(std::make_shared<ChecklistViewModel::EntryList>()); }); }, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Run(), c.Expected) << c.Name;

    // Plain members that no view observes carry no notification at all.
    entry.SetBlobId(QUuid::createUuid());
    entry.SetMeasurementAmount(3);
    // indexOfProperty gives -1 for a name the meta object does not know, so BlobId cannot be read
    // from QML by name.
    EXPECT_EQ(entry.metaObject()->indexOfProperty("BlobId"), -1);
    EXPECT_EQ(*entry.MeasurementAmount(), 3);
}

TEST(ChecklistViewModelsTest, QmlReadsTheMembersUnderTheirOwnNames)
{
    const auto checklist = std::make_shared<ChecklistViewModel>();
    checklist->SetName(QStringLiteral("Eingang"));
    const auto entry = std::make_shared<ChecklistEntryViewModel>();
    entry->SetOrder(2);
    entry->SetType(ChecklistType::Hardness);
    entry->SetResult(ChecklistResultViewModel::Create(QUuid::createUuid(), QUuid::createUuid()));
    entry->SetChecklist(checklist);
    checklist->Entries()->Add(entry);

    EXPECT_EQ(checklist->property("Name").toString(), QStringLiteral("Eingang"));
    // The variant converts to the common list base class, without the entry type. A failed
    // conversion yields null, hence the assertion before the list is used.
    auto* entries = checklist->property("Entries").value<Ostrel_ServiceApp::Core::Shared::ViewModels::ObjectListModelBase*>();
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(entries->at(0), entry.get());
    EXPECT_EQ(entry->property("Order").toInt(), 2);
    // Enum properties are compared as integers, so the check does not depend on how the variant
    // stores the enum.
    EXPECT_EQ(entry->property("Type").toInt(), int(ChecklistType::Hardness));
    EXPECT_EQ(entry->property("Checklist").value<ChecklistViewModel*>(), checklist.get());
    auto* result = entry->property("Result").value<ChecklistResultViewModel*>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->property("Status").toInt(), int(ChecklistStatus::None));
}

// The checklist shares ownership of its entries through the list. If the entry owned the checklist
// in return, the two would form a cycle and neither would be freed.
TEST(ChecklistViewModelsTest, TheBackReferenceToTheChecklistDoesNotKeepItAlive)
{
    const auto entry = std::make_shared<ChecklistEntryViewModel>();
    std::weak_ptr<ChecklistViewModel> watched;
    {
        // The inner scope holds the last outside owner. The entry outlives it, so the back
        // reference can be read after the checklist has gone.
        const auto checklist = std::make_shared<ChecklistViewModel>();
        checklist->Entries()->Add(entry);
        entry->SetChecklist(checklist);
        EXPECT_EQ(entry->Checklist(), checklist);
        watched = checklist;
    }
    EXPECT_TRUE(watched.expired());
    // Once the checklist is destroyed the getter returns null, so callers have to test the pointer
    // before using it.
    EXPECT_EQ(entry->Checklist(), nullptr);
}

TEST(ChecklistViewModelsTest, PhotosAndErosionLinesSetBeforeTheFirstReadAreThereWhenRead)
{
    using Ostrel_ServiceApp::Core::Shared::ViewModels::ObjectListModelBase;
    ChecklistResultViewModel withPhotos;
    const auto photo = std::make_shared<Image::ImageViewModel>();
    withPhotos.ResetImages({photo});
    // This property read is the first access to the list, made the way a QML binding would make
    // it, after the photo was put in.
    auto* photos = withPhotos.property("Images").value<ObjectListModelBase*>();
    ASSERT_NE(photos, nullptr);
    EXPECT_EQ(photos->count(), 1);
    EXPECT_EQ(photos->at(0), photo.get());
    // Once read, the list that was read is the one that changes.
    int resets = 0;
    QObject::connect(photos, &QAbstractItemModel::modelReset, [&] { ++resets; });
    withPhotos.ResetImages({});
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(photos->count(), 0);
    // A view keeps the model pointer it read once. Refilling has to reset that same object,
    // because a replacement list would leave the view on the old one.
    EXPECT_EQ(withPhotos.Images().get(), photos);

    ChecklistResultViewModel withoutPhotos;
    // Resetting to nothing before the first read still has to give QML a list with count 0, not
    // null.
    withoutPhotos.ResetImages({});
    ASSERT_NE(withoutPhotos.property("Images").value<ObjectListModelBase*>(), nullptr);
    EXPECT_EQ(withoutPhotos.Images()->Count(), 0);

    // A list put in before the first read notifies and is the one read.
    ChecklistResultViewModel replaced;
    const auto lines = std::make_shared<ChecklistResultViewModel::ErosionLabelList>();
    EXPECT_EQ(Notifications(replaced, &ChecklistResultViewModel::ErosionLabelsChanged, [&] { replaced.SetErosionLabels(lines); }), 1);
    EXPECT_EQ(replaced.property("ErosionLabels").value<ObjectListModelBase*>(), lines.get());
    // SetImages stores null as it is and notifies; the getter does not put an empty list in its
    // place.
    EXPECT_EQ(Notifications(replaced, &ChecklistResultViewModel::ImagesChanged, [&] { replaced.SetImages(nullptr); }), 1);
    EXPECT_EQ(replaced.Images(), nullptr);
}
