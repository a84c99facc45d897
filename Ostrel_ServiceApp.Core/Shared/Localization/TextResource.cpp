/*
 * Gives each text it covers a function of its own, so a caller writes a function name instead of a
 * key. Every accessor passes its key to the file-local Lookup, which brings the manager and the
 * stored culture together in one GetString call. That culture is the only state that changes, and
 * a mutex guards it; the manager is built on first use and then kept.
 */
#include "Ostrel_ServiceApp.Core/Shared/Localization/TextResource.h"

#include "Ostrel_ServiceApp.Core/Shared/Localization/TextTable.h"

#include <mutex>

namespace Ostrel_ServiceApp::Core::Shared::Localization {

namespace {

// Guards `culture`, which Culture and SetCulture may touch from different threads; an unguarded
// read during an assignment would be a data race.
std::mutex cultureMutex;
// None until SetCulture stores a value, and none again after SetCulture(std::nullopt); in
// GetString's contract none stands for the current user-interface culture.
std::optional<QLocale> culture;

// Culture hands over a copy and releases the mutex before GetString runs, so the lock is not held
// during the table search. By GetString's contract a key without a text gives a null QString, not
// the key as TextLookup does.
QString Lookup(const QString& key)
{
    return TextResource::ResourceManager().GetString(key, TextResource::Culture());
}

} // namespace

const ResourceManager& TextResource::ResourceManager()
{
    // The qualified name is needed: within this member function plain `ResourceManager` means the
    // function itself, not the class. The instance is separate from the one in
    // LocalizationResources, though both are built with the same table name.
    static const Localization::ResourceManager manager(TextTable::ResourceName.toString());
    return manager;
}

// Returns by value, so the caller's copy stays as it was when another thread later sets a new
// culture.
std::optional<QLocale> TextResource::Culture()
{
    const std::lock_guard lock(cultureMutex);
    return culture;
}

// Replaces the culture for later lookups in the whole process. ResourceManager ignores the culture
// it is given, so the texts stay the same whatever is set here.
void TextResource::SetCulture(std::optional<QLocale> value)
{
    const std::lock_guard lock(cultureMutex);
    culture = std::move(value);
}

// The key is plain text that the compiler can't check against the table: a misspelt one still
// builds and shows only at run time, as a missing text. Function name and key are identical here
// and in the accessors below, so a renamed table entry needs both changed.
QString TextResource::ChecklistEntryFinish()
{
    return Lookup(QStringLiteral("ChecklistEntryFinish"));
}

QString TextResource::ChecklistEntryPDF()
{
    return Lookup(QStringLiteral("ChecklistEntryPDF"));
}

QString TextResource::ChecklistEntrySkip()
{
    return Lookup(QStringLiteral("ChecklistEntrySkip"));
}

QString TextResource::ChecklistImagePageDelete()
{
    return Lookup(QStringLiteral("ChecklistImagePageDelete"));
}

QString TextResource::ChecklistNull()
{
    return Lookup(QStringLiteral("ChecklistNull"));
}

QString TextResource::LayerInputUnit()
{
    return Lookup(QStringLiteral("LayerInputUnit"));
}

QString TextResource::LoginButton()
{
    return Lookup(QStringLiteral("LoginButton"));
}

QString TextResource::LoginDescription()
{
    return Lookup(QStringLiteral("LoginDescription"));
}

QString TextResource::LoginEmail()
{
    return Lookup(QStringLiteral("LoginEmail"));
}

// An entry of its own beside LoginEmail: the ending belongs to the key, and nothing is derived
// from the shorter one.
QString TextResource::LoginEmailPlaceholder()
{
    return Lookup(QStringLiteral("LoginEmailPlaceholder"));
}

QString TextResource::LoginPassword()
{
    return Lookup(QStringLiteral("LoginPassword"));
}

QString TextResource::LoginPasswordPlaceholder()
{
    return Lookup(QStringLiteral("LoginPasswordPlaceholder"));
}

QString TextResource::LoginServiceNotAvailableError()
{
    return Lookup(QStringLiteral("LoginServiceNotAvailableError"));
}

QString TextResource::LoginWrongCredentialsError()
{
    return Lookup(QStringLiteral("LoginWrongCredentialsError"));
}

QString TextResource::LoginWrongRole()
{
    return Lookup(QStringLiteral("LoginWrongRole"));
}

QString TextResource::MouldDetailsSwitch()
{
    return Lookup(QStringLiteral("MouldDetailsSwitch"));
}

QString TextResource::MouldLabelOstrelDrawingNr()
{
    return Lookup(QStringLiteral("MouldLabelOstrelDrawingNr"));
}

QString TextResource::MouldLabelOstrelId()
{
    return Lookup(QStringLiteral("MouldLabelOstrelId"));
}

QString TextResource::MouldLabelManufacturingDate()
{
    return Lookup(QStringLiteral("MouldLabelManufacturingDate"));
}

QString TextResource::MouldLabelMatChargenNr()
{
    return Lookup(QStringLiteral("MouldLabelMatChargenNr"));
}

QString TextResource::MouldLabelMaterial()
{
    return Lookup(QStringLiteral("MouldLabelMaterial"));
}

QString TextResource::MouldLabelName()
{
    return Lookup(QStringLiteral("MouldLabelName"));
}

QString TextResource::MouldLabelOrder()
{
    return Lookup(QStringLiteral("MouldLabelOrder"));
}

QString TextResource::MouldLabelServiceGroup()
{
    return Lookup(QStringLiteral("MouldLabelServiceGroup"));
}

QString TextResource::MouldNewMould()
{
    return Lookup(QStringLiteral("MouldNewMould"));
}

QString TextResource::MouldNull()
{
    return Lookup(QStringLiteral("MouldNull"));
}

QString TextResource::MouldSave()
{
    return Lookup(QStringLiteral("MouldSave"));
}

QString TextResource::MouldSearchMould()
{
    return Lookup(QStringLiteral("MouldSearchMould"));
}

QString TextResource::MouldShowMould()
{
    return Lookup(QStringLiteral("MouldShowMould"));
}

QString TextResource::MouldStart()
{
    return Lookup(QStringLiteral("MouldStart"));
}

// Only hands back the text; no mould is looked at here, so the caller decides when it applies.
QString TextResource::MouldViewModelOstrelIdExists()
{
    return Lookup(QStringLiteral("MouldViewModelOstrelIdExists"));
}

QString TextResource::MouldViewModelOstrelIdNull()
{
    return Lookup(QStringLiteral("MouldViewModelOstrelIdNull"));
}

QString TextResource::MouldViewModelMaterialNull()
{
    return Lookup(QStringLiteral("MouldViewModelMaterialNull"));
}

QString TextResource::MouldViewModelNameNull()
{
    return Lookup(QStringLiteral("MouldViewModelNameNull"));
}

QString TextResource::MouldViewModelOrderNull()
{
    return Lookup(QStringLiteral("MouldViewModelOrderNull"));
}

QString TextResource::MouldViewModelSelectedServiceGroup()
{
    return Lookup(QStringLiteral("MouldViewModelSelectedServiceGroup"));
}

QString TextResource::PDFCreate()
{
    return Lookup(QStringLiteral("PDFCreate"));
}

QString TextResource::PressureDrop()
{
    return Lookup(QStringLiteral("PressureDrop"));
}

QString TextResource::PressureLeak()
{
    return Lookup(QStringLiteral("PressureLeak"));
}

QString TextResource::PressureMedium()
{
    return Lookup(QStringLiteral("PressureMedium"));
}

QString TextResource::PressureMediumAir()
{
    return Lookup(QStringLiteral("PressureMediumAir"));
}

QString TextResource::PressureMediumWater()
{
    return Lookup(QStringLiteral("PressureMediumWater"));
}

// The doubled word is part of the key. The placeholder and the unit are two further entries with
// their own lookups, and nothing joins them here.
QString TextResource::PressurePressure()
{
    return Lookup(QStringLiteral("PressurePressure"));
}

QString TextResource::PressurePressurePlaceholder()
{
    return Lookup(QStringLiteral("PressurePressurePlaceholder"));
}

QString TextResource::PressurePressureUnit()
{
    return Lookup(QStringLiteral("PressurePressureUnit"));
}

QString TextResource::PressureResult()
{
    return Lookup(QStringLiteral("PressureResult"));
}

QString TextResource::PressureTemperature()
{
    return Lookup(QStringLiteral("PressureTemperature"));
}

QString TextResource::PressureTemperaturePlaceholder()
{
    return Lookup(QStringLiteral("PressureTemperaturePlaceholder"));
}

QString TextResource::PressureTemperatureUnit()
{
    return Lookup(QStringLiteral("PressureTemperatureUnit"));
}

QString TextResource::PressureTime()
{
    return Lookup(QStringLiteral("PressureTime"));
}

QString TextResource::PressureTimePlaceholder()
{
    return Lookup(QStringLiteral("PressureTimePlaceholder"));
}

QString TextResource::PressureTimeUnit()
{
    return Lookup(QStringLiteral("PressureTimeUnit"));
}

QString TextResource::SaveLoginData()
{
    return Lookup(QStringLiteral("SaveLoginData"));
}

QString TextResource::SparepartsGridHeaderAmount()
{
    return Lookup(QStringLiteral("SparepartsGridHeaderAmount"));
}

QString TextResource::SparepartsGridHeaderDescription()
{
    return Lookup(QStringLiteral("SparepartsGridHeaderDescription"));
}

QString TextResource::SparepartsGridHeaderDimension()
{
    return Lookup(QStringLiteral("SparepartsGridHeaderDimension"));
}

QString TextResource::SparepartsGridHeaderDin()
{
    return Lookup(QStringLiteral("SparepartsGridHeaderDin"));
}

QString TextResource::SparepartsGridHeaderDrawing()
{
    return Lookup(QStringLiteral("SparepartsGridHeaderDrawing"));
}

QString TextResource::SparepartsGridHeaderIndex()
{
    return Lookup(QStringLiteral("SparepartsGridHeaderIndex"));
}

QString TextResource::SparepartsGridHeaderManufacturer()
{
    return Lookup(QStringLiteral("SparepartsGridHeaderManufacturer"));
}

QString TextResource::SparepartsGridHeaderMaterial()
{
    return Lookup(QStringLiteral("SparepartsGridHeaderMaterial"));
}

// Differs from the accessor above only by the ending "Nr"; the two keys are separate entries, so
// mixing them up gives a wrong text without an error.
QString TextResource::SparepartsGridHeaderMaterialNr()
{
    return Lookup(QStringLiteral("SparepartsGridHeaderMaterialNr"));
}

QString TextResource::SparepartsGridHeaderPart()
{
    return Lookup(QStringLiteral("SparepartsGridHeaderPart"));
}

QString TextResource::SparepartsGridHeaderPartNr()
{
    return Lookup(QStringLiteral("SparepartsGridHeaderPartNr"));
}

QString TextResource::SparepartsSearchPlaceholder()
{
    return Lookup(QStringLiteral("SparepartsSearchPlaceholder"));
}

QString TextResource::Sync()
{
    return Lookup(QStringLiteral("Sync"));
}

QString TextResource::SyncClose()
{
    return Lookup(QStringLiteral("SyncClose"));
}

// Gives the table's text alone; no date is read or inserted here.
QString TextResource::SyncLastSyncDate()
{
    return Lookup(QStringLiteral("SyncLastSyncDate"));
}

QString TextResource::SyncStart()
{
    return Lookup(QStringLiteral("SyncStart"));
}

QString TextResource::SyncSuccessfully()
{
    return Lookup(QStringLiteral("SyncSuccessfully"));
}

// Takes the mutex and searches the table on each call, like the other accessors; a caller that
// needs the text repeatedly can keep the returned QString.
QString TextResource::Welcome()
{
    return Lookup(QStringLiteral("Welcome"));
}

} // namespace Ostrel_ServiceApp::Core::Shared::Localization
