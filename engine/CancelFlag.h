#pragma once
#include <atomic>
#include <cstdint>

namespace vo {

// One shared flag through which the one-shot glow's loops learn that the glow should stop early (cancel) or stop
// with the approval finish (approve). Readers poll it on their own timers.
//
// The value is an atomic 32-bit integer: it is written and read from several threads, and a host may raise it
// from an asynchronous signal handler (a lock-free atomic store is safe there).
//
// The flag keeps whatever was stored last. Each one-shot glow call resets it at its start (reset()), so a cancel
// aimed at one glow never ends a later one.
class CancelFlag {
public:
    static constexpr std::int32_t idle = 0;
    static constexpr std::int32_t cancelled = 1;
    static constexpr std::int32_t approved = 2;

    // The process-wide flag, created on first use (thread-safely) and never released.
    static CancelFlag& shared();

    // A new flag at idle.
    CancelFlag() = default;
    CancelFlag(const CancelFlag&) = delete;
    CancelFlag& operator=(const CancelFlag&) = delete;

    // The value is not idle.
    bool isRaised() const { return value_.load() != idle; }
    // The value is approved.
    bool isApproved() const { return value_.load() == approved; }
    std::int32_t value() const { return value_.load(); }

    void cancel() { value_.store(cancelled); }
    void approve() { value_.store(approved); }
    void reset() { value_.store(idle); }

private:
    static_assert(std::atomic<std::int32_t>::is_always_lock_free, "the flag must be safe to set from a signal handler");
    std::atomic<std::int32_t> value_{idle};
};

} // namespace vo
