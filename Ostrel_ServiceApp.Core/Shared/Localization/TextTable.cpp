/*
 * Holds the German texts as a constant array and answers lookups by scanning it. The array is
 * built at compile time and never modified, so reads need no lock and work even during static
 * initialisation. Both functions draw on this one array: All exposes it in place, while Find hands
 * out a copy of a single text. A new text needs only a new row here, because the array's length is
 * taken from its initialiser.
 */
#include "Ostrel_ServiceApp.Core/Shared/Localization/TextTable.h"

#include <algorithm>

namespace Ostrel_ServiceApp::Core::Shared::Localization {

namespace {

// The neutral (German) texts, one per key; "\r\n" is a line break inside a text.
constexpr TextTable::Entry Entries[] = {
    {u"ChecklistEntryFinish", u"Bestätigen"},
    {u"ChecklistEntryPDF", u"PDF"},
    {u"ChecklistEntrySkip", u"Überspringen"},
    {u"ChecklistImagePageDelete", u"Bild löschen"},
    {u"ChecklistNull", u"Keine Wartungsgruppe zur Kokille zugeordnet. Kontaktieren Sie einen Service Mitarbeiter!"},
    {u"LayerInputUnit", u"mm"},
    {u"LoginButton", u"Login"},
    {u"LoginDescription", u"Bitte melden Sie sich mit Ihren Zugangsdaten an"},
    {u"LoginEmail", u"E-Mail"},
    {u"LoginEmailPlaceholder", u"E-Mail eintragen"},
    {u"LoginPassword", u"Passwort"},
    {u"LoginPasswordPlaceholder", u"Passwort eintragen"},
    {u"LoginServiceNotAvailableError", u"Der Server ist im Moment nicht erreichbar oder ausgelastet.\r\nProbieren sie es später nochmal!"},
    {u"LoginWrongCredentialsError", u"Ihr Anmeldeversuch war nicht erfolgreich!\r\n\r\nBitte stellen Sie sicher, dass Ihr Benutzername und Passwort korrekt sind. Groß -/ Kleinschreibung wird unterschieden."},
    {u"LoginWrongRole", u"Ihr Anmeldeversuch war nicht erfolgreich!\r\n\r\nBitte stellen Sie sicher, dass Ihr Benutzername die benötigten Rechte aufweist um sich am System einzuloggen. (Rolle)"},
    // The dashboard's sign-out button.
    {u"Logout", u"Abmelden"},
    {u"MouldDetailsSwitch", u"Ansicht wechseln"},
    {u"MouldLabelOstrelDrawingNr", u"Ostrel Zeichnungs-Nr."},
    {u"MouldLabelOstrelId", u"Ostrel ID"},
    {u"MouldLabelManufacturingDate", u"Herstellungsdatum"},
    {u"MouldLabelMatChargenNr", u"Mat.-Chargen.-Nr."},
    {u"MouldLabelMaterial", u"Material"},
    {u"MouldLabelName", u"Name"},
    {u"MouldLabelOrder", u"Order/Pos"},
    {u"MouldLabelServiceGroup", u"Wartungsgruppe"},
    {u"MouldLabelSpareparts", u"Ersatzteilliste"},
    {u"MouldNewMould", u"Neue Kokille anlegen"},
    {u"MouldNull", u"Wählen Sie eine Kokille aus oder erstellen Sie eine neue."},
    {u"MouldSave", u"Speichern"},
    {u"MouldSearchMould", u"Kokille suchen"},
    {u"MouldShowMould", u"Kokille ansehen"},
    {u"MouldStart", u"Bestätigen"},
    {u"MouldViewModelOstrelIdExists", u"Diese Ostrel ID existiert bereits!"},
    {u"MouldViewModelOstrelIdNull", u"Die Ostrel ID darf nicht leer sein!"},
    {u"MouldViewModelMaterialNull", u"Das Material darf nicht leer sein!"},
    {u"MouldViewModelNameNull", u"Der Name darf nicht leer sein!"},
    {u"MouldViewModelOrderNull", u"Die Order darf nicht leer sein!"},
    {u"MouldViewModelSelectedServiceGroup", u"Die Wartungsgruppe darf nicht leer sein!"},
    {u"PDFCreate", u"PDF erstellen"},
    {u"PressureDrop", u"Kein Druckabfall festgestellt"},
    {u"PressureLeak", u"Keine Undichtigkeiten festgestellt"},
    {u"PressureMedium", u"Prüfmedium:"},
    {u"PressureMediumAir", u"Luft"},
    {u"PressureMediumWater", u"Wasser"},
    {u"PressurePressure", u"Prüfdruck:"},
    {u"PressurePressurePlaceholder", u"gefordert oder gegeben (bei Luft)"},
    {u"PressurePressureUnit", u"bar"},
    {u"PressureResult", u"Prüfergebnis:"},
    {u"PressureTemperature", u"Temperatur:"},
    {u"PressureTemperaturePlaceholder", u"Umgebungstemperatur"},
    {u"PressureTemperatureUnit", u"°C"},
    {u"PressureTime", u"Haltezeit:"},
    {u"PressureTimePlaceholder", u"Wie lange?"},
    {u"PressureTimeUnit", u"min"},
    {u"SaveLoginData", u"Einlogdaten merken"},
    {u"SparepartsGridHeaderAmount", u"Anzahl"},
    {u"SparepartsGridHeaderDescription", u"Beschreibung"},
    {u"SparepartsGridHeaderDimension", u"Dimension"},
    {u"SparepartsGridHeaderDin", u"Din"},
    {u"SparepartsGridHeaderDrawing", u"Zeichnung"},
    {u"SparepartsGridHeaderIndex", u"Position"},
    {u"SparepartsGridHeaderManufacturer", u"Hersteller"},
    {u"SparepartsGridHeaderMaterial", u"Material"},
    {u"SparepartsGridHeaderMaterialNr", u"Material Nr."},
    {u"SparepartsGridHeaderPart", u"Part"},
    {u"SparepartsGridHeaderPartNr", u"Part Nr."},
    {u"SparepartsSearchPlaceholder", u"Ersatzteile suchen"},
    {u"Sync", u"Synchronisation"},
    {u"SyncClose", u"Synchronisation beenden"},
    {u"SyncLastSyncDate", u"Letzte erfolgreiche Synchronisation:"},
    {u"SyncStart", u"Synchronisation starten"},
    {u"SyncSuccessfully", u"Synchronisation war erfolgreich!"},
    {u"Welcome", u"Herzlich Willkommen!"},
};

} // namespace

// The span points straight at the array, and its entries point at string literals. Both last for
// the whole program, so a caller may keep the span or a view taken from it without copying.
std::span<const TextTable::Entry> TextTable::All() noexcept
{
    // The span takes its length from the array type, so there is no separate count to keep in step
    // when rows are added or removed.
    return Entries;
}

// Compares the whole key with each row in turn. "Sync" therefore finds "Synchronisation" and not
// the text of "SyncClose", and "sync" finds nothing because letter case counts. An empty key
// matches no row either.
QString TextTable::Find(QStringView key)
{
    // The scan must stay linear unless the rows are sorted first: MouldLabelOstrelDrawingNr stands
    // before MouldLabelManufacturingDate, for instance, so a binary search could miss keys that
    // exist. With a key entered twice, the first row would win and the second would never be
    // found.
    const auto found = std::find_if(std::begin(Entries), std::end(Entries),
                                    [key](const Entry& entry) { return entry.Key == key; });
    // A missing key gives a null QString rather than an empty one, so callers can tell "no such
    // key" from a text that is merely empty. A found text is copied into a QString that the caller
    // owns.
    return found == std::end(Entries) ? QString() : found->Text.toString();
}

} // namespace Ostrel_ServiceApp::Core::Shared::Localization
