/*
 * Exercises the tooltip data attached to a QML element: its text, its position and whether it is
 * shown. The static getters and setters take the element and work on the one attached object it
 * owns, so a change made through them is visible on that object. IsShown is derived from text and
 * position together, and its signal fires only when the result flips.
 */
#include "Ostrel_ServiceApp.Core/Shared/Effects/TooltipEffect.h"

#include <QVariant>

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Core::Shared::Effects;

TEST(TooltipEffectTest, DefaultsAndOneAttachedObjectPerElement)
{
    QObject element;
    EXPECT_EQ(TooltipEffect::GetText(&element), QStringLiteral(""));
    EXPECT_FALSE(TooltipEffect::GetText(&element).isNull());
    EXPECT_EQ(TooltipEffect::GetPosition(&element), TooltipPosition::Bottom);
    // A null element is tolerated: reading gives the default text and writing does nothing.
    EXPECT_EQ(TooltipEffect::GetText(nullptr), QStringLiteral(""));
    TooltipEffect::SetText(nullptr, QStringLiteral("ignored"));

    TooltipEffect* const attached = TooltipEffect::qmlAttachedProperties(&element);
    EXPECT_EQ(TooltipEffect::qmlAttachedProperties(&element), attached);
    EXPECT_EQ(attached->parent(), &element);
    EXPECT_EQ(static_cast<int>(TooltipPosition::Right), 1);
    EXPECT_EQ(static_cast<int>(TooltipPosition::Left), 2);
    EXPECT_EQ(static_cast<int>(TooltipPosition::Top), 3);
}

TEST(TooltipEffectTest, ShownWhileTheTextIsNotEmptyAndThePositionIsOneOfTheFour)
{
    QObject element;
    TooltipEffect* const effect = TooltipEffect::qmlAttachedProperties(&element);
    int shownChanges = 0;
    QObject::connect(effect, &TooltipEffect::isShownChanged, [&shownChanges] { ++shownChanges; });

    EXPECT_FALSE(effect->IsShown());
    TooltipEffect::SetText(&element, QStringLiteral("Fehler beim Laden"));
    TooltipEffect::SetText(&element, QStringLiteral("Noch ein Fehler"));
    EXPECT_TRUE(effect->IsShown());
    EXPECT_EQ(shownChanges, 1);
    EXPECT_EQ(TooltipEffect::GetText(&element), QStringLiteral("Noch ein Fehler"));

    TooltipEffect::SetPosition(&element, TooltipPosition::Top);
    // The attached object is a child of the element, so findChild reaches it; its property exposes
    // the position as a plain int.
    EXPECT_EQ(element.findChild<TooltipEffect*>()->property("position").toInt(), 3);
    effect->SetPositionValue(7);
    EXPECT_FALSE(effect->IsShown());
    effect->SetPositionValue(0);
    EXPECT_TRUE(effect->IsShown());

    TooltipEffect::SetText(&element, QString());
    EXPECT_FALSE(effect->IsShown());
    EXPECT_FALSE(TooltipEffect::GetText(&element).isNull());
    // The four flips are the first text, position 7, position 0 and the cleared text. Replacing
    // one text by another and moving to Top leave the result true and add nothing.
    EXPECT_EQ(shownChanges, 4);
}
