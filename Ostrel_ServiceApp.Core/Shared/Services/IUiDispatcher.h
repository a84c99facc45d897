#pragma once

#include <functional>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The main (UI) thread's dispatcher: view models hand it the work that touches their state when
//! an event reaches them on another thread, since bound properties and lists change on the UI
//! thread only. Any thread may call it.
class IUiDispatcher
{
public:
    virtual ~IUiDispatcher() = default;

    //! Whether the calling thread is the UI thread.
    [[nodiscard]] virtual bool IsUiThread() const = 0;
    //! Queues the job on the UI thread and returns at once, also when called there.
    virtual void Post(std::function<void()> job) = 0;
    //! Runs the job at once on the UI thread, else posts it.
    void Invoke(std::function<void()> job)
    {
        if (IsUiThread())
            job();
        else
            Post(std::move(job));
    }

protected:
    IUiDispatcher() = default;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
