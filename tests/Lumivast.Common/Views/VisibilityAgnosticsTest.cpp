/*
 * Checks that visibility notifications reach objects implementing IVisibilityAgnostic, whatever
 * static type they are passed as, and that other objects are passed over. A recording page logs
 * the calls it receives together with their state.
 */
#include "Lumivast.Common/Views/VisibilityAgnostics.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

using namespace Lumivast::Common::Views;

namespace {

// The virtual destructor makes the type polymorphic, which a dynamic_cast from a Page pointer to
// the contract requires.
class Page
{
public:
    virtual ~Page() = default;
};

// Implements the contract, but is handed over as a Page.
class RecordingPage : public Page, public IVisibilityAgnostic
{
public:
    std::vector<QString> calls;
    void BecameVisible(const std::any& state) override
    {
        // any_cast throws if the state does not hold exactly a QString, so the type is checked
        // along with the text.
        calls.push_back(QStringLiteral("visible:") + std::any_cast<QString>(state));
    }
    void BecameInvisible(const std::any& state) override
    {
        calls.push_back(QStringLiteral("invisible:") + std::any_cast<QString>(state));
    }
};

struct PlainValue
{
    int value = 0;
};

TEST(VisibilityAgnosticsTest, CallsOnlyObjectsThatFulfilTheContract)
{
    RecordingPage recording;
    // The static type no longer shows that the object implements the contract.
    Page* asPage = &recording;
    VisibilityAgnostics::RaiseBecameVisible(asPage, QStringLiteral("a"));
    VisibilityAgnostics::RaiseBecameInvisible(&recording, QStringLiteral("b"));
    auto shared = std::make_shared<RecordingPage>();
    VisibilityAgnostics::RaiseBecameVisible(std::shared_ptr<Page>(shared), QStringLiteral("c"));
    EXPECT_EQ(recording.calls, (std::vector<QString>{QStringLiteral("visible:a"), QStringLiteral("invisible:b")}));
    EXPECT_EQ(shared->calls, std::vector<QString>{QStringLiteral("visible:c")});

    // Nothing is asserted from here on: the calls must simply compile and return. They cover a
    // polymorphic object, a plain struct and null pointers.
    Page page;
    PlainValue plain;
    Page* none = nullptr;
    VisibilityAgnostics::RaiseBecameVisible(&page, QStringLiteral("x"));
    VisibilityAgnostics::RaiseBecameVisible(&plain, QStringLiteral("x"));
    VisibilityAgnostics::RaiseBecameInvisible(none, QStringLiteral("x"));
    VisibilityAgnostics::RaiseBecameInvisible(std::shared_ptr<Page>(), QStringLiteral("x"));
}

} // namespace
