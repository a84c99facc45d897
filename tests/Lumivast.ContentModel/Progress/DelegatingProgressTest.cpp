/*
 * Checks that a DelegatingProgress hands its reports, in order, to the one target it was built
 * with, which is either a progress object or a function. A missing target is refused at
 * construction.
 */
#include "Lumivast.ContentModel/Progress/DelegatingProgress.h"
#include "Lumivast.ContentModel/Progress/EmptyProgress.h"

#include "Lumivast.Common/System/ArgumentException.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using Lumivast::Common::System::ArgumentNullException;
using Lumivast::ContentModel::Progress::DelegatingProgress;
using Lumivast::ContentModel::Progress::EmptyProgress;
using Lumivast::ContentModel::Progress::IProgress;

namespace {

class Collecting : public IProgress<int>
{
public:
    void Report(const int& value) override { values.push_back(value); }
    std::vector<int> values;
};

TEST(DelegatingProgress, ForwardsToItsOneTarget)
{
    auto typed = std::make_shared<Collecting>();
    // The explicit base pointer selects the constructor for progress objects; the class can also
    // be built from a std::function.
    DelegatingProgress<int> toSink{std::shared_ptr<IProgress<int>>(typed)};
    toSink.Report(1);
    toSink.Report(2);
    EXPECT_EQ(typed->values, (std::vector<int>{1, 2}));

    std::vector<int> called;
    DelegatingProgress<int> toAction(
        std::function<void(const int&)>([&called](const int& value) { called.push_back(value); }));
    toAction.Report(3);
    EXPECT_EQ(called, (std::vector<int>{3}));

    // An EmptyProgress is a valid target that ignores reports, unlike a null pointer, which is
    // refused.
    auto empty = std::make_shared<EmptyProgress<int>>();
    DelegatingProgress<int> toNothing{std::shared_ptr<IProgress<int>>(empty)};
    EXPECT_NO_THROW(toNothing.Report(4));
}

TEST(DelegatingProgress, RefusesAnAbsentTarget)
{
    // A null pointer and an empty function must fail alike, under the same parameter name.
    // Otherwise an empty function would throw std::bad_function_call only at the first report.
    const std::vector<std::function<void()>> constructions{
        [] { DelegatingProgress<int>(std::shared_ptr<IProgress<int>>()); },
        [] { DelegatingProgress<int>(std::function<void(const int&)>()); },
    };
    for (const auto& construct : constructions) {
        try {
            construct();
            ADD_FAILURE() << "an absent target must be refused";
        } catch (const ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), QStringLiteral("target"));
        }
    }
}

} // namespace
