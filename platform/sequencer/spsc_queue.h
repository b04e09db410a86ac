#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace tamboro::platform {

/// A bounded lock-free queue for exactly one producer thread and one consumer thread.
/// All slots are allocated by the constructor; pushing and popping never allocate, lock or
/// wait. Items are published whole: the consumer never sees a half-written item.
template <typename T>
class SpscQueue {
public:
    explicit SpscQueue(std::size_t capacity)
        : slots_(std::make_unique<T[]>(capacity)), capacity_(capacity) {}

    /// Producer: copies `item` into the queue; false when the queue is full.
    bool TryPush(const T& item) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == capacity_) {
            return false;
        }
        slots_[tail % capacity_] = item;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    /// Consumer: the oldest item, or nullptr when the queue is empty. Valid until Pop().
    const T* Front() const {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) {
            return nullptr;
        }
        return &slots_[head % capacity_];
    }

    /// Consumer: releases the item Front() returned.
    void Pop() {
        head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }

    std::size_t Capacity() const { return capacity_; }

private:
    std::unique_ptr<T[]> slots_;
    std::size_t capacity_;
    alignas(64) std::atomic<std::size_t> head_{0}; ///< next slot the consumer reads
    alignas(64) std::atomic<std::size_t> tail_{0}; ///< next slot the producer writes
};

} // namespace tamboro::platform
