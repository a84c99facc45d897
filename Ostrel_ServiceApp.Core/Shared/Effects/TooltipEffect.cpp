/*
 * Keeps a tooltip's text and position in a QObject that is a child of the element it belongs to.
 * The static setters create that object through qmlAttachedProperties when it is absent, while the
 * static getters only look and fall back to the defaults. Each member setter notes the shown state
 * before its change and lets Update signal a difference.
 */
#include "Ostrel_ServiceApp.Core/Shared/Effects/TooltipEffect.h"

namespace Ostrel_ServiceApp::Core::Shared::Effects {

TooltipEffect::TooltipEffect(QObject* element)
    : QObject(element)
{
    setObjectName(QStringLiteral("TooltipEffect"));
}

TooltipEffect* TooltipEffect::Find(const QObject* element)
{
    // Matched by type, not by name; direct children only, so the tooltip of a nested element is
    // not taken for this one's.
    return element ? element->findChild<TooltipEffect*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

TooltipEffect* TooltipEffect::qmlAttachedProperties(QObject* element)
{
    if (!element)
        return nullptr;
    if (TooltipEffect* existing = Find(element))
        return existing;
    return new TooltipEffect(element);
}

QString TooltipEffect::GetText(const QObject* element)
{
    const TooltipEffect* effect = Find(element);
    return effect ? effect->Text() : QStringLiteral("");
}

void TooltipEffect::SetText(QObject* element, const QString& text)
{
    if (TooltipEffect* effect = qmlAttachedProperties(element))
        effect->SetText(text);
}

TooltipPosition TooltipEffect::GetPosition(const QObject* element)
{
    const TooltipEffect* effect = Find(element);
    return effect ? effect->Position() : TooltipPosition::Bottom;
}

void TooltipEffect::SetPosition(QObject* element, TooltipPosition position)
{
    if (TooltipEffect* effect = qmlAttachedProperties(element))
        effect->SetPosition(position);
}

void TooltipEffect::SetText(const QString& text)
{
    // A null text is stored as the empty one, so the getter never hands out "none".
    const QString value = text.isNull() ? QStringLiteral("") : text;
    if (_text == value)
        return;
    // Taken before the assignment, else Update would compare the new state with itself and
    // isShownChanged would never be sent.
    const bool wasShown = IsShown();
    _text = value;
    emit textChanged();
    Update(wasShown);
}

void TooltipEffect::SetPosition(TooltipPosition position)
{
    if (_position == position)
        return;
    const bool wasShown = IsShown();
    _position = position;
    emit positionChanged();
    Update(wasShown);
}

bool TooltipEffect::IsShown() const noexcept
{
    // SetPositionValue casts whatever int it is given, so the range is checked here: with a text
    // set, 3 is shown, 4 and -1 are not.
    const int position = PositionValue();
    return !_text.isEmpty() && position >= static_cast<int>(TooltipPosition::Bottom)
        && position <= static_cast<int>(TooltipPosition::Top);
}

void TooltipEffect::Update(bool wasShown)
{
    // Changing the text from "a" to "b" leaves the state true, so only textChanged is sent.
    if (IsShown() != wasShown)
        emit isShownChanged();
}

} // namespace Ostrel_ServiceApp::Core::Shared::Effects
