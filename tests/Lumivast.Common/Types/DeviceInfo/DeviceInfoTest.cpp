/*
 * Checks what is derived from a device information provider: the identifier text, the yes-or-no
 * questions about the kind of device, and the mapping between platforms and their display names. A
 * provider with fixed answers feeds the first two; its version and idiom are public so that a test
 * can change them between checks. The platform test needs no provider and reads the names attached
 * to the enumeration.
 */
#include "Lumivast.Common/Attributes/EnumStringValueAttributeExtension.h"
#include "Lumivast.Common/Types/DeviceInfo/BaseDeviceInfoProvider.h"
#include "Lumivast.Common/Types/DeviceInfo/IDeviceInfoProviderExtensions.h"

#include <gtest/gtest.h>

using Lumivast::Common::Attributes::EnumStringValueAttributeExtension;
using Lumivast::Common::Types::Platforms;
using namespace Lumivast::Common::Types::DeviceInfo;
namespace DeviceInfo = Lumivast::Common::Types::DeviceInfo;

namespace {

// Supplies the answers the base class leaves to its subclasses; FullIdentifier, which the tests
// call on it, comes from the base.
class FixedDeviceInfoProvider : public BaseDeviceInfoProvider
{
public:
    // Inside a provider the member function hides the enumeration's short name.
    QVersionNumber version{2, 3, 4, 5};
    DeviceInfo::UserInterfaceIdiom idiom = DeviceInfo::UserInterfaceIdiom::Tablet;

    QVersionNumber Version() const override { return version; }
    // This text and the platform version end up in the brackets of the full identifier. The
    // display name of CurrentPlatform, Windows Store, doesn't appear there.
    QString PlatformName() const override { return QStringLiteral("Windows"); }
    QString PlatformVersion() const override { return QStringLiteral("10.0"); }
    Platforms CurrentPlatform() const override { return Platforms::WindowsStore; }
    QString DeviceName() const override { return QStringLiteral("Tablet 7"); }
    QString UniqueDeviceId() const override { return QStringLiteral("device-1"); }
    bool IsDevice() const override { return true; }
    DeviceInfo::UserInterfaceIdiom UserInterfaceIdiom() const override { return idiom; }
};

TEST(DeviceInfoTest, FullIdentifierUsesThreeVersionParts)
{
    FixedDeviceInfoProvider provider;
    EXPECT_EQ(provider.FullIdentifier(QStringLiteral("QA")), QStringLiteral("Version 2.3.4 (Windows 10.0) QA"));
    // With only two parts set, the missing third one is filled with 0, so the identifier shows
    // 7.1.0.
    provider.version = QVersionNumber(7, 1);
    EXPECT_EQ(provider.FullIdentifier(QStringLiteral("Prod")),
              QStringLiteral("Version 7.1.0 (Windows 10.0) Prod"));
}

TEST(DeviceInfoTest, IdiomQuestions)
{
    FixedDeviceInfoProvider provider;
    struct Case
    {
        UserInterfaceIdiom idiom;
        bool phone, tablet, tv;
    };
    // Watch has no question of its own, so the three specific ones all answer no, while the
    // general comparison with the current idiom still answers yes.
    for (const Case& c : {Case{UserInterfaceIdiom::Phone, true, false, false},
                          Case{UserInterfaceIdiom::Tablet, false, true, false},
                          Case{UserInterfaceIdiom::TV, false, false, true},
                          Case{UserInterfaceIdiom::Watch, false, false, false}}) {
        provider.idiom = c.idiom;
        EXPECT_EQ(IDeviceInfoProviderExtensions::IsPhone(provider), c.phone);
        EXPECT_EQ(IDeviceInfoProviderExtensions::IsTablet(provider), c.tablet);
        EXPECT_EQ(IDeviceInfoProviderExtensions::IsTV(provider), c.tv);
        EXPECT_TRUE(IDeviceInfoProviderExtensions::IsUserInterfaceIdiom(provider, c.idiom));
    }
}

TEST(DeviceInfoTest, PlatformsCarryTheirDisplayNames)
{
    struct Case
    {
        Platforms platform;
        int value;
        const char* text;
    };
    // The numbers are pinned as well as the texts, so inserting a platform in the middle would
    // fail here. The text can differ from the enumerator's spelling, as with iOS and Windows
    // Phone.
    for (const Case& c : {Case{Platforms::Unknown, 0, "Unknown"}, Case{Platforms::Android, 1, "Android"},
                          Case{Platforms::Ios, 2, "iOS"}, Case{Platforms::WindowsPhone, 3, "Windows Phone"},
                          Case{Platforms::WindowsStore, 4, "Windows Store"},
                          Case{Platforms::Console, 5, "Console"}}) {
        EXPECT_EQ(int(c.platform), c.value);
        EXPECT_EQ(EnumStringValueAttributeExtension::GetStringValue(c.platform), QString::fromLatin1(c.text));
        // Reads the text back to its platform, which works only as long as no two platforms share
        // a display name.
        EXPECT_EQ(EnumStringValueAttributeExtension::FromStringValue<Platforms>(QString::fromLatin1(c.text)),
                  c.platform);
    }
}

} // namespace
