#pragma once

#include "Lumivast.Common/Disposables/IDisposableBag.h"

#include <QFuture>
#include <QString>

#include <functional>
#include <memory>

namespace Lumivast::Common::Disposables {

class DisposableBag;

//! Keeps every registered disposable bag, weakly, and writes a report of the living bags to the
//! log: on request, or at a fixed interval from a loop on a thread of its own. One instance per
//! process, created on first use; thread-safe.
class DisposableBagsManager
{
public:
    DisposableBagsManager(const DisposableBagsManager&) = delete;
    DisposableBagsManager& operator=(const DisposableBagsManager&) = delete;

    static constexpr int DefaultDumpIntervalMilliseconds = 5000;

    //! The one manager.
    [[nodiscard]] static DisposableBagsManager& Instance();

    //! The older source of creation stack traces, used when no StackTraceProvider is installed
    //! or it gives none; initially empty.
    [[deprecated("Install a Debugging::StackTraceProvider as its CurrentProvider instead")]]
    [[nodiscard]] static std::function<QString()> StackTraceProvider();
    [[deprecated("Install a Debugging::StackTraceProvider as its CurrentProvider instead")]]
    static void SetStackTraceProvider(std::function<QString()> provider);

    //! Starts a loop that calls `Dump` and then waits `intervalMilliseconds`, as long-running
    //! work, until stopped. Throws InvalidOperationException "Another regularly dumping task has
    //! already been started" while a loop is remembered (also while a stopped one is ending).
    static void StartDumpingRegularly(int intervalMilliseconds = DefaultDumpIntervalMilliseconds);
    //! Ends the loop: it leaves its current wait, and once it has ended it is forgotten, so a
    //! later start works. The returned future finishes then; without a loop it is finished
    //! already.
    static QFuture<void> StopDumpingRegularly();

    //! Logs the report at Debug when there is at least one living bag.
    void Dump();
    //! "{n} living disposable bags:" on a line, then the text of each living bag, each ended by
    //! a line break; an empty text without living bags.
    [[nodiscard]] QString ToString();

    void RegisterInstance(const std::shared_ptr<IDisposableBag>& bag);
    void UnregisterInstance(const std::shared_ptr<IDisposableBag>& bag);
    //! For a bag that may already be past its last owner (its destructor disposes it).
    void UnregisterInstance(const IDisposableBag* bag);

private:
    DisposableBagsManager();
    ~DisposableBagsManager();

    // Holds the registered bags weakly; not registered itself.
    std::shared_ptr<DisposableBag> _bags;
};

} // namespace Lumivast::Common::Disposables
