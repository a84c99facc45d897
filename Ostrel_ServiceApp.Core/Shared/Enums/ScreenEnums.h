#pragma once

#include <QObject>

// The three enumerations of the screens share one header: Qt gives a namespace one meta-object,
// declared once, and QML reads the enumerations' names through it.

namespace Ostrel_ServiceApp::Core::Shared::Enums {
Q_NAMESPACE

//! Which pane records an entry's result. Stored in records as a text code (MapperService).
enum class ChecklistType : int
{
    Normal = 0,
    Erosion = 1,
    Spareparts = 2,
    Hardness = 3,
    Layer = 4,
    BoardThickness = 5,
    Pressure = 6,
    PDF = 7,
};
Q_ENUM_NS(ChecklistType)

//! Where a result stands: not worked yet, finished or skipped.
enum class ChecklistStatus : int
{
    None = 0,
    Finished = 1,
    Skipped = 2,
};
Q_ENUM_NS(ChecklistStatus)

//! The test medium of a pressure test.
enum class PressureType : int
{
    Air = 0,
    Water = 1,
};
Q_ENUM_NS(PressureType)

} // namespace Ostrel_ServiceApp::Core::Shared::Enums
