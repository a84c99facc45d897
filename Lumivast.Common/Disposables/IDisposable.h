#pragma once

namespace Lumivast::Common::Disposables {

//! The contract of an object that releases what it holds on an explicit call, for objects whose
//! disposal is behaviour of its own (collected in a DisposableBag, disposed in one step) rather
//! than plain RAII. `Dispose` may be called more than once; later calls should do nothing.
class IDisposable
{
public:
    virtual ~IDisposable() = default;

    virtual void Dispose() = 0;

protected:
    IDisposable() = default;
    IDisposable(const IDisposable&) = default;
    IDisposable& operator=(const IDisposable&) = default;
};

} // namespace Lumivast::Common::Disposables
