#pragma once

namespace Lumivast::Common::System {

//! A sink for progress values of type T. Reporters call `Report` on their own thread; what a sink
//! does with the value (and whether it marshals it elsewhere) is the sink's business. Sinks are
//! held as std::shared_ptr; a null pointer is an absent sink.
template <typename T>
class IProgress
{
public:
    virtual ~IProgress() = default;

    virtual void Report(const T& value) = 0;
};

} // namespace Lumivast::Common::System
