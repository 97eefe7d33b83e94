// platform/audio/spsc_ring.h -- a fixed-capacity single-producer single-consumer lock-free ring.
//
// What it is for: handing small plain records from one thread to exactly one other thread
// without locks and without allocation after construction (the mixer's game-thread commands
// and its audio-thread "voice finished" notices).
//
// How to use it:
//     platform::SpscRing<Command, 1024> ring;      // capacity must be a power of two
//     // producer thread only:
//     if (!ring.push(cmd)) { /* full: the record was not queued */ }
//     // consumer thread only:
//     Command c;
//     while (ring.pop(c)) handle(c);
//
// push() and pop() never block and never allocate; T must be trivially copyable. One thread
// may push and one (other) thread may pop; any more is undefined.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <type_traits>

namespace platform {

template <typename T, std::size_t Capacity> class SpscRing {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");
    static_assert(std::is_trivially_copyable_v<T>, "ring records must be trivially copyable");

  public:
    static constexpr std::size_t capacity() { return Capacity; }

    // Producer: queues `value`; false (and nothing queued) when the ring is full.
    bool push(const T& value) {
        const std::size_t head = m_head.load(std::memory_order_relaxed);
        if (head - m_tailCache == Capacity) {
            m_tailCache = m_tail.load(std::memory_order_acquire);
            if (head - m_tailCache == Capacity) return false;
        }
        m_slots[head & (Capacity - 1)] = value;
        m_head.store(head + 1, std::memory_order_release);
        return true;
    }

    // Consumer: takes the oldest record into `out`; false when the ring is empty.
    bool pop(T& out) {
        const std::size_t tail = m_tail.load(std::memory_order_relaxed);
        if (tail == m_headCache) {
            m_headCache = m_head.load(std::memory_order_acquire);
            if (tail == m_headCache) return false;
        }
        out = m_slots[tail & (Capacity - 1)];
        m_tail.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Either thread: a snapshot of the number of queued records (exact only when both are idle).
    std::size_t size() const {
        return m_head.load(std::memory_order_acquire) - m_tail.load(std::memory_order_acquire);
    }

  private:
    // Producer-owned line: its index and its cached view of the consumer's index.
    alignas(64) std::atomic<std::size_t> m_head{0};
    std::size_t m_tailCache = 0;
    // Consumer-owned line.
    alignas(64) std::atomic<std::size_t> m_tail{0};
    std::size_t m_headCache = 0;
    alignas(64) std::array<T, Capacity> m_slots{};
};

} // namespace platform
