#pragma once

#include "Lumivast.ContentModel/Progress/IProgress.h"
#include "Lumivast.ContentModel/Progress/ProgressState.h"
#include "Lumivast.ContentModel/Threading/ProgressSink.h"

#include <memory>

namespace Lumivast::ContentModel::Threading {

//! The sink that does nothing, in place of an absent sink. There is one shared instance, so a
//! reporter can tell it apart and skip building states nobody reads.
class NoopProgress final : public Progress::IProgress<Progress::ProgressState>
{
public:
    //! The single shared instance, created on first use, living for the whole process.
    [[nodiscard]] static const std::shared_ptr<NoopProgress>& Instance();
    //! The shared instance as a sink.
    [[nodiscard]] static ProgressSink Get();

    void Report(const Progress::ProgressState&) override {}

private:
    struct Token
    {
        explicit Token() = default;
    };

public:
    explicit NoopProgress(Token) noexcept {}
};

} // namespace Lumivast::ContentModel::Threading
