/*
 * Exposes the colour tables to QML as read-only properties. A property read calls its getter,
 * which passes a fixed key to one of two private lookups, and these ask Colors or Brushes. The
 * object holds no colour state of its own, and the properties are CONSTANT, so bindings read them
 * without a change signal; the values must therefore stay the same while the application runs.
 */
#pragma once

#include <QColor>
#include <QObject>

namespace Ostrel_ServiceApp::Core::Shared::Styles::Colors {

//! The colour and brush resources as the pages reach them, one typed property per key
//! (`AppResources.BaseRed`, `AppResources.BaseRedBrush`), so that a key the table does not hold
//! is an error the QML checks find. The values are those of Colors and Brushes.
class ColorResources final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor BaseWhite READ BaseWhite CONSTANT)
    Q_PROPERTY(QColor BaseBlack READ BaseBlack CONSTANT)
    Q_PROPERTY(QColor BaseBlue READ BaseBlue CONSTANT)
    Q_PROPERTY(QColor BaseRed READ BaseRed CONSTANT)
    Q_PROPERTY(QColor BaseGreen READ BaseGreen CONSTANT)
    Q_PROPERTY(QColor BaseOrange READ BaseOrange CONSTANT)
    Q_PROPERTY(QColor BaseGray READ BaseGray CONSTANT)
    Q_PROPERTY(QColor BaseBeige READ BaseBeige CONSTANT)
    Q_PROPERTY(QColor BaseBorder READ BaseBorder CONSTANT)
    Q_PROPERTY(QColor BaseWhiteBrush READ BaseWhiteBrush CONSTANT)
    Q_PROPERTY(QColor BaseBlackBrush READ BaseBlackBrush CONSTANT)
    Q_PROPERTY(QColor BaseRedBrush READ BaseRedBrush CONSTANT)
    Q_PROPERTY(QColor BaseGreenBrush READ BaseGreenBrush CONSTANT)
    Q_PROPERTY(QColor BaseOrangeBrush READ BaseOrangeBrush CONSTANT)
    Q_PROPERTY(QColor BaseGrayBrush READ BaseGrayBrush CONSTANT)
    Q_PROPERTY(QColor BaseBeigeBrush READ BaseBeigeBrush CONSTANT)

public:
    explicit ColorResources(QObject* parent = nullptr);

    // The key text in each getter must match the table exactly: the compiler does not check it,
    // and a misspelt one yields an invalid colour at run time.
    [[nodiscard]] QColor BaseWhite() const { return Color("BaseWhite"); }
    [[nodiscard]] QColor BaseBlack() const { return Color("BaseBlack"); }
    [[nodiscard]] QColor BaseBlue() const { return Color("BaseBlue"); }
    [[nodiscard]] QColor BaseRed() const { return Color("BaseRed"); }
    [[nodiscard]] QColor BaseGreen() const { return Color("BaseGreen"); }
    [[nodiscard]] QColor BaseOrange() const { return Color("BaseOrange"); }
    [[nodiscard]] QColor BaseGray() const { return Color("BaseGray"); }
    [[nodiscard]] QColor BaseBeige() const { return Color("BaseBeige"); }
    [[nodiscard]] QColor BaseBorder() const { return Color("BaseBorder"); }
    // The brush getters keep the suffix in the key, as Brushes expects it: "BaseWhiteBrush" is cut
    // to "BaseWhite" there and ends as 0xFFFFFF, the same colour as BaseWhite. A new one also
    // needs its name in the list of Brushes.
    [[nodiscard]] QColor BaseWhiteBrush() const { return Brush("BaseWhiteBrush"); }
    [[nodiscard]] QColor BaseBlackBrush() const { return Brush("BaseBlackBrush"); }
    [[nodiscard]] QColor BaseRedBrush() const { return Brush("BaseRedBrush"); }
    [[nodiscard]] QColor BaseGreenBrush() const { return Brush("BaseGreenBrush"); }
    [[nodiscard]] QColor BaseOrangeBrush() const { return Brush("BaseOrangeBrush"); }
    [[nodiscard]] QColor BaseGrayBrush() const { return Brush("BaseGrayBrush"); }
    [[nodiscard]] QColor BaseBeigeBrush() const { return Brush("BaseBeigeBrush"); }

private:
    // Expects a Latin-1 key without the "Brush" suffix; an unknown key gives an invalid QColor.
    [[nodiscard]] static QColor Color(const char* key);
    // Returns a colour rather than a QBrush, so both kinds of property have the same type in QML.
    [[nodiscard]] static QColor Brush(const char* key);
};

} // namespace Ostrel_ServiceApp::Core::Shared::Styles::Colors
