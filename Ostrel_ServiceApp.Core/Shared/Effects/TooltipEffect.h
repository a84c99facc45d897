#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Effects/TooltipPosition.h"

#include <QObject>
#include <QString>

namespace Ostrel_ServiceApp::Core::Shared::Effects {

//! The tooltip of any element, as an attached pair "text" (default empty) and "position"
//! (default Bottom). The page's tooltip shows the text at the position while `isShown` holds: a
//! non-empty text and one of the four positions (any other position attaches nothing). One
//! attached object per element, a child of it; used on the element's thread.
class TooltipEffect : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ Text WRITE SetText NOTIFY textChanged)
    Q_PROPERTY(int position READ PositionValue WRITE SetPositionValue NOTIFY positionChanged)
    Q_PROPERTY(bool isShown READ IsShown NOTIFY isShownChanged)

public:
    //! The attached object of the element, created on first use; null for a null element. The
    //! name is the one the QML engine looks for when the type is registered with attached
    //! properties.
    [[nodiscard]] static TooltipEffect* qmlAttachedProperties(QObject* element);

    //! The text of the element; empty when none is set or the element is null.
    [[nodiscard]] static QString GetText(const QObject* element);
    //! Does nothing for a null element.
    static void SetText(QObject* element, const QString& text);
    [[nodiscard]] static TooltipPosition GetPosition(const QObject* element);
    static void SetPosition(QObject* element, TooltipPosition position);

    [[nodiscard]] const QString& Text() const noexcept { return _text; }
    void SetText(const QString& text);
    [[nodiscard]] TooltipPosition Position() const noexcept { return _position; }
    void SetPosition(TooltipPosition position);
    [[nodiscard]] int PositionValue() const noexcept { return static_cast<int>(_position); }
    void SetPositionValue(int value) { SetPosition(static_cast<TooltipPosition>(value)); }
    [[nodiscard]] bool IsShown() const noexcept;

signals:
    void textChanged();
    void positionChanged();
    void isShownChanged();

private:
    explicit TooltipEffect(QObject* element);
    [[nodiscard]] static TooltipEffect* Find(const QObject* element);
    void Update(bool wasShown);

    QString _text = QStringLiteral("");
    TooltipPosition _position = TooltipPosition::Bottom;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Effects
