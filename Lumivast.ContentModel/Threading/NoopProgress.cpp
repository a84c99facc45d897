/*
 * Builds the do-nothing sink once, thread-safely, on the first call; later calls share that
 * object, so pointer comparison identifies it.
 */
#include "Lumivast.ContentModel/Threading/NoopProgress.h"

namespace Lumivast::ContentModel::Threading {

const std::shared_ptr<NoopProgress>& NoopProgress::Instance()
{
    static const std::shared_ptr<NoopProgress> instance = std::make_shared<NoopProgress>(Token{});
    return instance;
}

ProgressSink NoopProgress::Get()
{
    return Instance();
}

} // namespace Lumivast::ContentModel::Threading
