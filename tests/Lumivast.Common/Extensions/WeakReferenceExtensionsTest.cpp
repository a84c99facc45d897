/*
 * Checks that a weak reference yields its target while that is alive and null afterwards, without
 * owning it.
 */
#include "Lumivast.Common/Extensions/WeakReferenceExtensions.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

using Lumivast::Common::Extensions::WeakReferenceExtensions;

namespace {

TEST(WeakReferenceTest, TargetWhileAliveNothingAfter)
{
    auto target = std::make_shared<QString>(QStringLiteral("alive"));
    const std::weak_ptr<QString> reference = WeakReferenceExtensions::GetWeakReference(target);
    EXPECT_EQ(WeakReferenceExtensions::GetTarget(reference), target);
    EXPECT_EQ(target.use_count(), 1); // the reference does not keep it
    target.reset();
    EXPECT_EQ(WeakReferenceExtensions::GetTarget(reference), nullptr);
    // A reference made from a null pointer is allowed and behaves like an expired one.
    EXPECT_EQ(WeakReferenceExtensions::GetTarget(WeakReferenceExtensions::GetWeakReference(std::shared_ptr<int>())),
              nullptr);
}

} // namespace
