/*
 * Runs sample addresses through the email check and compares the verdicts, with null text tested
 * separately.
 */
#include "Lumivast.Common/Validation.h"

#include <gtest/gtest.h>

using Lumivast::Common::Validation;

TEST(ValidationTest, IsValidEmailAddress)
{
    struct Case
    {
        const char* address;
        bool expected;
    };
    // Non-ASCII letters are accepted, given here as UTF-8 bytes. An address embedded in other text
    // is refused, as are leading, trailing or doubled dots.
    for (const Case& c : {Case{"max.muster@example.org", true}, Case{"MAX@EXAMPLE.ORG", true},
                          Case{"o'neil+tag@mail.example.co.uk", true},
                          Case{"j\xC3\xBCrgen@m\xC3\xBCller.de", true},
                          Case{"max@example", false}, Case{"max@@example.org", false},
                          Case{"write to max@example.org", false}, Case{".max@example.org", false},
                          Case{"max@example.org.", false}, Case{"max..m@example.org", false},
                          Case{"", false}, Case{"   ", false}}) {
        EXPECT_EQ(Validation::IsValidEmailAddress(QString::fromUtf8(c.address)), c.expected)
            << c.address;
    }
    // The empty case above yields an empty QString, not a null one.
    EXPECT_FALSE(Validation::IsValidEmailAddress(QString()));
}
