/*
 * Checks that a bounded queue refuses items when full and hands them over whole and in order,
 * first on one thread and then between a producer and a consumer. Front only peeks; the item keeps
 * its slot until Pop.
 */
#include "platform/sequencer/spsc_queue.h"

#include <gtest/gtest.h>
#include <thread>

namespace tamboro::platform {
namespace {

TEST(SpscQueue, RefusesWhenFullAndKeepsOrder) {
    SpscQueue<int> queue(2);
    EXPECT_EQ(queue.Front(), nullptr);
    EXPECT_TRUE(queue.TryPush(1));
    EXPECT_TRUE(queue.TryPush(2));
    EXPECT_FALSE(queue.TryPush(3));
    ASSERT_NE(queue.Front(), nullptr);
    EXPECT_EQ(*queue.Front(), 1);
    queue.Pop();
    EXPECT_TRUE(queue.TryPush(3));
    EXPECT_EQ(*queue.Front(), 2);
    queue.Pop();
    EXPECT_EQ(*queue.Front(), 3);
    queue.Pop();
    EXPECT_EQ(queue.Front(), nullptr);
}

// Too large to copy in one step, so an item read while half written would show mixed values.
struct Wide {
    int values[64];
};

TEST(SpscQueue, ItemsCrossThreadsWholeAndInOrder) {
    constexpr int kItems = 20000;
    SpscQueue<Wide> queue(8);
    std::thread producer([&queue] {
        for (int i = 0; i < kItems; ++i) {
            Wide item{};
            std::fill(std::begin(item.values), std::end(item.values), i);
            while (!queue.TryPush(item)) {
                std::this_thread::yield();
            }
        }
    });
    int next = 0;
    bool whole = true;
    while (next < kItems) {
        const Wide* item = queue.Front();
        if (item == nullptr) {
            std::this_thread::yield();
            continue;
        }
        for (const int value : item->values) {
            whole = whole && value == next;
        }
        // Pop comes after the last read, since it frees the slot for the producer to overwrite.
        queue.Pop();
        ++next;
    }
    producer.join();
    EXPECT_TRUE(whole);
}

} // namespace
} // namespace tamboro::platform
