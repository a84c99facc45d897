#pragma once

#include "Lumivast.Common/System/Exception.h"

#include <cstdio>
#include <cstdlib>

namespace Lumivast::Fuzzing {

//! Runs one decoding step of a fuzz input. Malformed input may make it fail only with one of the
//! platform's exceptions, and only with a message that says what is wrong; any other exception
//! escapes to the fuzzer, and an empty message aborts, so both count as findings.
template <typename Step>
void ExpectClearFailure(Step&& step)
{
    try {
        step();
    } catch (const Common::System::Exception& failure) {
        if (failure.Message().trimmed().isEmpty()) {
            std::fputs("A decoding failure without a message\n", stderr);
            std::abort();
        }
    }
}

} // namespace Lumivast::Fuzzing
