#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppSettingValue.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppSettingsKeys.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/BoolAppSettingKey.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/StringAppSettingKey.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/UserSettings.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "tests/support/TemporaryDevicePreferences.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

using Common::System::FormatException;
using Common::System::OverflowException;

TEST(AppSettingKeyTest, KeysParseTheirStoredText)
{
    const auto flag = AppSettingKey::Create("Flag", false);
    EXPECT_EQ(flag->Type(), typeid(bool));
    EXPECT_EQ(flag->Parse("True"), QVariant(true));
    EXPECT_EQ(flag->Parse("fALSE"), QVariant(false));
    EXPECT_THROW((void)flag->Parse("yes"), FormatException);
    EXPECT_THROW((void)flag->Parse("1"), FormatException);

    const auto number = AppSettingKey::Create("Number", 7);
    EXPECT_EQ(number->Type(), typeid(qint32));
    EXPECT_EQ(number->Parse("15"), QVariant(qint32(15)));
    EXPECT_EQ(number->Parse(" -3 "), QVariant(qint32(-3)));
    EXPECT_EQ(number->Parse("+2147483647"), QVariant(qint32(2147483647)));
    for (const char* text : {"", "1.5", "abc", "12a", "-", "0x10"})
        EXPECT_THROW((void)number->Parse(text), FormatException) << text;
    EXPECT_THROW((void)number->Parse("2147483648"), OverflowException);

    const StringAppSettingKey text("Text", "none");
    EXPECT_EQ(text.Type(), typeid(QString));
    EXPECT_EQ(text.Parse(" as is "), QVariant(QString(" as is ")));
}

TEST(AppSettingKeyTest, TheIntervalKeyAndTextForms)
{
    const auto& interval = AppSettingsKeys::Synchronisation::PeriodicSyncIntervalInMinutes();
    EXPECT_EQ(interval->Key(), "SynchronisationPeriodicSyncIntervalInMinutes");
    EXPECT_EQ(interval->DefaultValue(), QVariant(qint32(30)));
    EXPECT_EQ(AppSettingsKeys::DefaultPeriodicSyncInterval, 30);
    EXPECT_EQ(interval->ToString(),
              "IntAppSettingKey(Key=SynchronisationPeriodicSyncIntervalInMinutes, Type=Int32, DefaultValue=30)");
    EXPECT_EQ(AppSettingKey::Create("Flag", true)->ToString(), "BoolAppSettingKey(Key=Flag, Type=Boolean, DefaultValue=True)");
}

TEST(AppSettingKeyTest, AValueIsReadOnlyAsItsOwnType)
{
    const AppSettingValue value(AppSettingsKeys::Synchronisation::PeriodicSyncIntervalInMinutes(), QVariant(qint32(15)));
    EXPECT_EQ(value.GetValue<qint32>(), 15);
    try {
        (void)value.GetValue<bool>();
        FAIL();
    } catch (const Common::System::InvalidOperationException& e) {
        EXPECT_EQ(e.Message(), "Tried to acces key IntAppSettingKey(Key=SynchronisationPeriodicSyncIntervalInMinutes, "
                               "Type=Int32, DefaultValue=30) as a Boolean. That key has a different Type!");
    }
}

TEST(UserSettingsTest, TheNumpadIsEnabledUntilSwitchedOff)
{
    Lumivast::Testing::TemporaryDevicePreferences preferences;
    EXPECT_TRUE(UserSettings::IsNumpadEnabled());
    UserSettings::SetIsNumpadEnabled(false);
    EXPECT_FALSE(UserSettings::IsNumpadEnabled());
    UserSettings::SetIsNumpadEnabled(true);
    EXPECT_TRUE(UserSettings::IsNumpadEnabled());
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
