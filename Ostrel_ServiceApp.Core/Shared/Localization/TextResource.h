/*
 * Gives C++ code named functions for the user-interface texts, so a misspelt name fails to compile
 * where a misspelt string key would show only at run time. Its members are static and work on two
 * shared things, the resource manager and an optional culture. Setting the culture therefore
 * affects callers throughout the application, not just the one that set it.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Localization/ResourceManager.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Localization {

//! Typed access to the string table: one accessor per key, named like the key, for every key but
//! `MouldLabelSpareparts`, which is reached by key only. Thread-safe.
class TextResource
{
public:
    // With static members only, an object would carry no state of its own.
    TextResource() = delete;

    //! The table's resource manager, created on first use and then kept.
    [[nodiscard]] static const Localization::ResourceManager& ResourceManager();
    //! The culture of every accessor; none means the current user-interface culture. The table
    //! has German texts only, so every culture yields them.
    [[nodiscard]] static std::optional<QLocale> Culture();
    // Passing std::nullopt drops an earlier choice and returns to the current user-interface
    // culture.
    static void SetCulture(std::optional<QLocale> culture);

    [[nodiscard]] static QString ChecklistEntryFinish();
    [[nodiscard]] static QString ChecklistEntryPDF();
    [[nodiscard]] static QString ChecklistEntrySkip();
    [[nodiscard]] static QString ChecklistImagePageDelete();
    // A full sentence for the user, not an empty value: no service group is assigned to the mould,
    // and a service employee should be contacted.
    [[nodiscard]] static QString ChecklistNull();
    [[nodiscard]] static QString LayerInputUnit();
    [[nodiscard]] static QString LoginButton();
    [[nodiscard]] static QString LoginDescription();
    [[nodiscard]] static QString LoginEmail();
    [[nodiscard]] static QString LoginEmailPlaceholder();
    [[nodiscard]] static QString LoginPassword();
    [[nodiscard]] static QString LoginPasswordPlaceholder();
    // The table's text holds a line break, so the control showing it must allow more than one
    // line.
    [[nodiscard]] static QString LoginServiceNotAvailableError();
    // Two line breaks in a row leave a blank line between the failure and the advice;
    // LoginWrongRole is built the same way.
    [[nodiscard]] static QString LoginWrongCredentialsError();
    [[nodiscard]] static QString LoginWrongRole();
    [[nodiscard]] static QString MouldDetailsSwitch();
    [[nodiscard]] static QString MouldLabelOstrelDrawingNr();
    [[nodiscard]] static QString MouldLabelOstrelId();
    [[nodiscard]] static QString MouldLabelManufacturingDate();
    [[nodiscard]] static QString MouldLabelMatChargenNr();
    [[nodiscard]] static QString MouldLabelMaterial();
    [[nodiscard]] static QString MouldLabelName();
    [[nodiscard]] static QString MouldLabelOrder();
    [[nodiscard]] static QString MouldLabelServiceGroup();
    [[nodiscard]] static QString MouldNewMould();
    [[nodiscard]] static QString MouldNull();
    [[nodiscard]] static QString MouldSave();
    [[nodiscard]] static QString MouldSearchMould();
    [[nodiscard]] static QString MouldShowMould();
    // Reads "Bestätigen" like ChecklistEntryFinish, but under its own key, so either text can
    // change without the other.
    [[nodiscard]] static QString MouldStart();
    [[nodiscard]] static QString MouldViewModelOstrelIdExists();
    // From here to MouldViewModelSelectedServiceGroup the texts are complete messages saying that
    // a field must not be empty.
    [[nodiscard]] static QString MouldViewModelOstrelIdNull();
    [[nodiscard]] static QString MouldViewModelMaterialNull();
    [[nodiscard]] static QString MouldViewModelNameNull();
    [[nodiscard]] static QString MouldViewModelOrderNull();
    // Also an empty-field message, for the service group, although its name lacks the "Null"
    // ending of its neighbours.
    [[nodiscard]] static QString MouldViewModelSelectedServiceGroup();
    [[nodiscard]] static QString PDFCreate();
    // The text states the good outcome, that no pressure drop was found; PressureLeak likewise
    // says that no leaks were found.
    [[nodiscard]] static QString PressureDrop();
    [[nodiscard]] static QString PressureLeak();
    // The text already ends in a colon, so a caller must not add one.
    [[nodiscard]] static QString PressureMedium();
    [[nodiscard]] static QString PressureMediumAir();
    [[nodiscard]] static QString PressureMediumWater();
    [[nodiscard]] static QString PressurePressure();
    [[nodiscard]] static QString PressurePressurePlaceholder();
    [[nodiscard]] static QString PressurePressureUnit();
    [[nodiscard]] static QString PressureResult();
    [[nodiscard]] static QString PressureTemperature();
    [[nodiscard]] static QString PressureTemperaturePlaceholder();
    [[nodiscard]] static QString PressureTemperatureUnit();
    [[nodiscard]] static QString PressureTime();
    [[nodiscard]] static QString PressureTimePlaceholder();
    [[nodiscard]] static QString PressureTimeUnit();
    [[nodiscard]] static QString SaveLoginData();
    [[nodiscard]] static QString SparepartsGridHeaderAmount();
    [[nodiscard]] static QString SparepartsGridHeaderDescription();
    [[nodiscard]] static QString SparepartsGridHeaderDimension();
    [[nodiscard]] static QString SparepartsGridHeaderDin();
    [[nodiscard]] static QString SparepartsGridHeaderDrawing();
    // The column heading reads "Position".
    [[nodiscard]] static QString SparepartsGridHeaderIndex();
    [[nodiscard]] static QString SparepartsGridHeaderManufacturer();
    [[nodiscard]] static QString SparepartsGridHeaderMaterial();
    [[nodiscard]] static QString SparepartsGridHeaderMaterialNr();
    [[nodiscard]] static QString SparepartsGridHeaderPart();
    [[nodiscard]] static QString SparepartsGridHeaderPartNr();
    [[nodiscard]] static QString SparepartsSearchPlaceholder();
    [[nodiscard]] static QString Sync();
    [[nodiscard]] static QString SyncClose();
    // Ends in a colon, ready for the date to follow it.
    [[nodiscard]] static QString SyncLastSyncDate();
    [[nodiscard]] static QString SyncStart();
    [[nodiscard]] static QString SyncSuccessfully();
    [[nodiscard]] static QString Welcome();
};

} // namespace Ostrel_ServiceApp::Core::Shared::Localization
