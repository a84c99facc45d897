/*
 * Checks a bag that refers to disposables weakly and disposes them in the order they were added.
 * The probes write their names to a shared journal when disposed, so a test can read off what was
 * disposed and when. The fixture also captures the log, because the bag reports a failed disposal
 * as a warning instead of passing the exception on. Tests must hold the probes in pointers of
 * their own, or they die before the bag can dispose them.
 */
#include "Lumivast.Common/Disposables/DisposableBag.h"

#include "Lumivast.Common/Disposables/DisposableBagsManager.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "tests/Lumivast.Common/Debugging/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace Lumivast::Common;
using Debugging::Severity;
using Disposables::DisposableBag;
using Disposables::IDisposable;

// Records every disposal in a shared journal, and can fail or run a hook when disposed.
class Probe : public IDisposable
{
public:
    // With fails set, Dispose throws after the name has been written to the journal.
    Probe(QString name, std::shared_ptr<std::vector<QString>> journal, bool fails = false)
        : _name(std::move(name))
        , _journal(std::move(journal))
        , _fails(fails)
    {
    }

    void Dispose() override
    {
        // Written before the hook and the throw, so a failing disposal is still on record and an
        // outer probe comes ahead of one disposed by its hook.
        _journal->push_back(_name);
        if (OnDispose)
            OnDispose();
        if (_fails)
            throw System::InvalidOperationException(QStringLiteral("%1 refuses").arg(_name));
    }
    [[nodiscard]] QString ToString() const { return QStringLiteral("probe ") + _name; }

    std::function<void()> OnDispose;

private:
    QString _name;
    // Shared with the fixture, so the record remains readable after the probe has been destroyed.
    std::shared_ptr<std::vector<QString>> _journal;
    bool _fails;
};

class DisposableBagTest : public ::testing::Test
{
protected:
    std::shared_ptr<Probe> MakeProbe(const QString& name, bool fails = false)
    {
        return std::make_shared<Probe>(name, journal, fails);
    }
    // Picks out the warnings, so lines of other severities don't change the counts in the tests.
    [[nodiscard]] std::vector<Debugging::Log::LogEntry> Warnings() const
    {
        std::vector<Debugging::Log::LogEntry> warnings;
        for (const auto& entry : log.Entries()) {
            if (entry.Severity == Severity::Warning)
                warnings.push_back(entry);
        }
        return warnings;
    }

    // GoogleTest builds a new fixture for each test, so log and journal start out empty.
    Debugging::Testing::LogCapture log;
    std::shared_ptr<std::vector<QString>> journal = std::make_shared<std::vector<QString>>();
};

TEST_F(DisposableBagTest, DoesNotKeepItsContentsAlive)
{
    auto bag = DisposableBag::Create(false);
    auto kept = MakeProbe(QStringLiteral("kept"));
    std::weak_ptr<Probe> released;
    {
        // The only owner of this probe, which therefore dies at the end of the block although the
        // bag still has a record of it.
        auto transient = MakeProbe(QStringLiteral("released"));
        released = transient;
        bag->Add(kept);
        bag->Add(transient);
        EXPECT_EQ(bag->Count(), 2U);
    }
    EXPECT_TRUE(released.expired());
    EXPECT_EQ(bag->Count(), 1U);
    // The bag still may hold an expired record, and null must not be taken as a match for it.
    EXPECT_FALSE(bag->Contains(nullptr));

    bag->Dispose();
    // The released probe was destroyed without being disposed, so its name is missing here.
    EXPECT_EQ(*journal, std::vector<QString>{QStringLiteral("kept")});
    EXPECT_EQ(bag->Count(), 0U);
}

TEST_F(DisposableBagTest, DisposesInOrderAndKeepsGoingAfterAFailure)
{
    auto first = MakeProbe(QStringLiteral("first"));
    auto second = MakeProbe(QStringLiteral("second"), true);
    auto third = MakeProbe(QStringLiteral("third"));
    auto bag = DisposableBag::Create({first, second, third});

    EXPECT_NO_THROW(bag->Dispose());
    // "second" is listed because it wrote its name before throwing; "third" shows that the bag
    // went on after the failure.
    EXPECT_EQ(*journal, (std::vector<QString>{QStringLiteral("first"), QStringLiteral("second"),
                                              QStringLiteral("third")}));
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_TRUE(warnings[0].Message.startsWith(QStringLiteral("Error while disposing: ")));
    EXPECT_TRUE(warnings[0].Message.contains(QStringLiteral("second refuses")));

    // A second disposal of the bag does nothing.
    bag->Dispose();
    EXPECT_EQ(journal->size(), 3U);
}

TEST_F(DisposableBagTest, AddingToADisposedBagDisposesAtOnce)
{
    auto bag = DisposableBag::Create(false);
    bag->Dispose();
    auto late = MakeProbe(QStringLiteral("late"));
    // A bag that is already disposed disposes the newcomer inside Add and does not keep it.
    bag->Add(late);
    EXPECT_EQ(*journal, std::vector<QString>{QStringLiteral("late")});
    EXPECT_EQ(bag->Count(), 0U);
    bag->Add(nullptr); // ignored
}

TEST_F(DisposableBagTest, DisposalThatTouchesTheSameBagDoesNotBlock)
{
    auto bag = DisposableBag::Create(false);
    auto outer = MakeProbe(QStringLiteral("outer"));
    auto inner = MakeProbe(QStringLiteral("inner"));
    // A weak pointer, so the hook stored in the probe does not prolong the bag's life.
    std::weak_ptr<DisposableBag> weakBag = bag;
    outer->OnDispose = [weakBag, inner] {
        if (auto same = weakBag.lock())
            same->Add(inner); // the bag is disposed by now: disposed at once
    };
    bag->Add(outer);
    // The hook calls Add on the same bag during this call, so the bag must not hold a plain mutex
    // while it disposes its contents; that would block here.
    bag->Dispose();
    EXPECT_EQ(*journal, (std::vector<QString>{QStringLiteral("outer"), QStringLiteral("inner")}));
}

TEST_F(DisposableBagTest, DisposesSingleObjectsAndRemovesThem)
{
    auto bag = DisposableBag::Create(false);
    auto a = MakeProbe(QStringLiteral("a"));
    auto b = MakeProbe(QStringLiteral("b"));
    std::shared_ptr<Probe> c = MakeProbe(QStringLiteral("c"));
    bag->Add(a);
    bag->Add(b);
    bag->Add(c);

    bag->Dispose(b);
    EXPECT_FALSE(bag->Contains(b));
    // Disposes and removes like Dispose, and also sets the caller's variable to null.
    bag->DisposeRef(c);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(bag->LivingInstances(), std::vector<std::shared_ptr<IDisposable>>{a});
    EXPECT_EQ(*journal, (std::vector<QString>{QStringLiteral("b"), QStringLiteral("c")}));

    // Disposing one that is not in the bag disposes it all the same; null does nothing.
    auto stranger = MakeProbe(QStringLiteral("stranger"));
    bag->Dispose(stranger);
    bag->Dispose(std::shared_ptr<IDisposable>());
    EXPECT_EQ(journal->back(), QStringLiteral("stranger"));
    EXPECT_EQ(bag->Count(), 1U);
}

TEST_F(DisposableBagTest, RemoveContainsClearAndCopyTo)
{
    auto bag = DisposableBag::Create(false);
    auto a = MakeProbe(QStringLiteral("a"));
    auto b = MakeProbe(QStringLiteral("b"));
    bag->Add(a);
    bag->Add(b);
    // The same object may be in the bag twice; the contents are now a, b, a.
    bag->Add(a);
    EXPECT_FALSE(bag->IsReadOnly());

    std::vector<std::shared_ptr<IDisposable>> array(5);
    // The three items fill slots 1 to 3, and slots 0 and 4 keep their nulls.
    bag->CopyTo(array, 1);
    EXPECT_EQ(array, (std::vector<std::shared_ptr<IDisposable>>{nullptr, a, b, a, nullptr}));
    // Start 3 leaves two slots for three items, while start 6 lies outside the array of 5; the two
    // cases raise different exceptions.
    EXPECT_THROW(bag->CopyTo(array, 3), System::ArgumentException);
    EXPECT_THROW(bag->CopyTo(array, 6), System::ArgumentOutOfRangeException);

    // Takes out one occurrence, the first, so a, b, a becomes b, a. The second call removes the
    // other, and the third finds none and returns false.
    EXPECT_TRUE(bag->Remove(a));
    EXPECT_EQ(bag->LivingInstances(), (std::vector<std::shared_ptr<IDisposable>>{b, a}));
    EXPECT_TRUE(bag->Contains(a));
    EXPECT_TRUE(bag->Remove(a));
    EXPECT_FALSE(bag->Remove(a));
    EXPECT_FALSE(bag->Contains(a));

    bag->Clear();
    EXPECT_EQ(bag->Count(), 0U);
    bag->Dispose();
    EXPECT_TRUE(journal->empty()); // Clear forgets without disposing
}

TEST_F(DisposableBagTest, ANullAmongTheInitialContentsIsRejected)
{
    auto a = MakeProbe(QStringLiteral("a"));
    try {
        (void)DisposableBag::Create({a, nullptr});
        FAIL() << "expected ArgumentNullException";
    } catch (const System::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral("reference"));
    }
    // The failed creation must not dispose the valid object that came before the null.
    EXPECT_TRUE(journal->empty());
}

TEST_F(DisposableBagTest, ABagDestroyedUndisposedDisposesItsContents)
{
    auto a = MakeProbe(QStringLiteral("a"));
    {
        // The block holds the only pointer to the bag, whose destruction then disposes the
        // contents. The probe is owned outside the block, so it is still alive at that moment.
        auto bag = DisposableBag::Create();
        bag->Add(a);
    }
    EXPECT_EQ(*journal, std::vector<QString>{QStringLiteral("a")});
}

TEST_F(DisposableBagTest, IdsCountUpAndTheReportNamesTheBagAndItsContents)
{
    auto first = DisposableBag::Create(false);
    auto second = DisposableBag::Create(false);
    EXPECT_GE(first->Id(), 1);
    // Other bags in the process may have taken ids before, so only the step from one to the next
    // is fixed.
    EXPECT_EQ(second->Id(), first->Id() + 1);

    auto a = MakeProbe(QStringLiteral("a"));
    second->Add(a);
    {
        auto gone = MakeProbe(QStringLiteral("gone"));
        second->Add(gone);
    }
    const QString id = QString::number(second->Id());
    // The probe that has died is neither listed nor numbered, so only #0 follows the heading.
    EXPECT_EQ(second->ToString(), QStringLiteral("DisposableBag %1, not disposed yet\n"
                                                 "#0 of type Probe: probe a\n")
                                      .arg(id));
    second->Dispose();
    // Once disposed, the report is down to its heading, although the probe itself is still alive.
    EXPECT_EQ(second->ToString(), QStringLiteral("DisposableBag %1, already disposed\n").arg(id));
}

} // namespace
