#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <stop_token>
#include <vector>

namespace Lumivast::Common::Threading {

//! A stop source that is stopped when any of its parent tokens is, or when it is asked itself;
//! stopping it never reaches the parents. The links are dropped when the object is destroyed.
//! Thread-safe as std::stop_source is; the object itself is owned by one place.
class LinkedStopSource
{
public:
    explicit LinkedStopSource(std::initializer_list<std::stop_token> parents);
    explicit LinkedStopSource(const std::vector<std::stop_token>& parents);
    ~LinkedStopSource();

    LinkedStopSource(LinkedStopSource&&) noexcept;
    LinkedStopSource& operator=(LinkedStopSource&&) noexcept;
    LinkedStopSource(const LinkedStopSource&) = delete;
    LinkedStopSource& operator=(const LinkedStopSource&) = delete;

    [[nodiscard]] std::stop_token Token() const noexcept { return _source.get_token(); }
    [[nodiscard]] const std::stop_source& Source() const noexcept { return _source; }
    [[nodiscard]] bool StopRequested() const noexcept { return _source.stop_requested(); }
    //! Requests the stop of this source (not of its parents); answers whether this call did it.
    bool RequestStop() noexcept { return _source.request_stop(); }

private:
    void Link(const std::stop_token& parent);

    using Callback = std::stop_callback<std::function<void()>>;
    std::stop_source _source;
    std::vector<std::unique_ptr<Callback>> _links;
};

} // namespace Lumivast::Common::Threading
