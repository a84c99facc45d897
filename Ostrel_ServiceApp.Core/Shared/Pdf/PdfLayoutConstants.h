#pragma once

namespace Ostrel_ServiceApp::Core::Shared::Pdf::PdfLayoutConstants {

// Geometry of every report page, in PDF points (1/72 inch). A4 portrait; the drawing area lies
// inside the 50-pt margins, so its origin is (50, 50) of the page and it is 495 x 742. The header
// band is the top margin strip (the whole page width, 50 high); the footer band (the whole page
// width, 18 high) sits in the bottom margin, 16 below the drawing area.
inline constexpr double PAGE_WIDTH = 595;
inline constexpr double PAGE_HEIGHT = 842;
inline constexpr double PAGE_MARGIN = 50;
inline constexpr double AREA_WIDTH = PAGE_WIDTH - 2 * PAGE_MARGIN;
inline constexpr double AREA_HEIGHT = PAGE_HEIGHT - 2 * PAGE_MARGIN;
inline constexpr double HEADER_HEIGHT = 50;
inline constexpr double FOOTER_HEIGHT = 18;
inline constexpr double FOOTER_TOP = PAGE_HEIGHT - PAGE_MARGIN + 16;

// Font sizes; the family is Helvetica's (PdfWriterCanvas::FontFamily).
inline constexpr double TEXT_SIZE = 14;
inline constexpr double HEADLINE_TEXT_SIZE = 22;
inline constexpr double FOOTER_TEXT_SIZE = 10;
// Tables use a smaller size, so that eleven spare-part columns fit the 495-pt area.
inline constexpr double TABLE_TEXT_SIZE = 9;
inline constexpr const char* FONT_FAMALY = "Helvetica";

// Positions inside the drawing area.
inline constexpr double DEFAULT_MARGIN = 20; // gap between label and value, rows and blocks
inline constexpr double HEADLINE_POS_Y = 10;
inline constexpr double ENTRY_TEXT_POS_Y = 50;
inline constexpr double RESULT_TEXT_POS_Y = 80;
inline constexpr double CONTENT_POS_Y = 100; // the erosion, pressure and layer forms

// Body text wraps within the surface width minus 100 (395 on the drawing area).
inline constexpr double TEXT_WIDTH_INSET = 100;
// A single picture takes the rest of the page height minus this (842 - y - 180).
inline constexpr double IMAGE_HEIGHT_INSET = 180;
// A single picture that would be smaller than this starts a new page instead.
inline constexpr double MIN_IMAGE_HEIGHT = 100;
inline constexpr double LOGO_SCALE = 0.08;
inline constexpr double EROSION_SWITCH_SCALE = 0.8;
inline constexpr int PHOTO_GRID_COLUMNS = 4;
// Cell padding of a table, on each side.
inline constexpr double TABLE_CELL_PADDING = 3;
// Pictures are embedded at up to this many pixels per point of their printed size (144 dpi):
// sharp on paper, and a 12-megapixel photo shrinks to a small fraction of its pixels.
inline constexpr double IMAGE_PIXELS_PER_POINT = 2;

} // namespace Ostrel_ServiceApp::Core::Shared::Pdf::PdfLayoutConstants
