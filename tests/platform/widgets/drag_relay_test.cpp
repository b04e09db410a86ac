/*
 * Feeds drags into a relay and compares what its target hears. The fixture's target writes the
 * three kinds of call into one list, so the order between kinds is checked along with the
 * positions. The relay holds the state of the drag itself: a begin opens it, moves and ends count
 * just while it is open, and the target can be absent or replaced in the middle.
 */
#include "platform/widgets.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tamboro::platform {
namespace {

struct Call {
    std::string kind;
    glm::vec2 position;
    bool operator==(const Call&) const = default;
};

class DragRelayTest : public testing::Test {
protected:
    DragRelay::Target Recorder() {
        return {.beginDrag =
                    [this](glm::vec2 p) {
                        calls.push_back({"begin", p});
                    },
                .drag =
                    [this](glm::vec2 p) {
                        calls.push_back({"drag", p});
                    },
                .endDrag =
                    [this](glm::vec2 p) {
                        calls.push_back({"end", p});
                    }};
    }
    std::vector<Call> calls;
};

TEST_F(DragRelayTest, ForwardsADragToTheTargetInOrder) {
    DragRelay relay(Recorder());
    relay.BeginDrag({10, 20});
    EXPECT_TRUE(relay.IsDragging());
    relay.Drag({10, 30});
    relay.Drag({12, 45});
    relay.EndDrag({12, 50});
    EXPECT_FALSE(relay.IsDragging());
    const std::vector<Call> expected{
        {"begin", {10, 20}}, {"drag", {10, 30}}, {"drag", {12, 45}}, {"end", {12, 50}}};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(relay.StartPosition(), glm::vec2(10, 20));
    EXPECT_EQ(relay.LastPosition(), glm::vec2(12, 50));
}

TEST_F(DragRelayTest, IgnoresMovesAndEndsWithoutABegin) {
    DragRelay relay(Recorder());
    // Neither call has an open drag, so nothing reaches the target; the same goes for the last
    // two, after the end at 4, 4.
    relay.Drag({1, 1});
    relay.EndDrag({2, 2});
    relay.BeginDrag({3, 3});
    relay.EndDrag({4, 4});
    relay.Drag({5, 5});
    relay.EndDrag({6, 6});
    const std::vector<Call> expected{{"begin", {3, 3}}, {"end", {4, 4}}};
    EXPECT_EQ(calls, expected);
}

TEST_F(DragRelayTest, ASecondBeginEndsTheRunningDragFirst) {
    DragRelay relay(Recorder());
    relay.BeginDrag({0, 0});
    relay.Drag({0, 7});
    // The end sent first carries the last position known, 0, 7, so the target sees a closed drag
    // before the new begin.
    relay.BeginDrag({50, 50});
    const std::vector<Call> expected{
        {"begin", {0, 0}}, {"drag", {0, 7}}, {"end", {0, 7}}, {"begin", {50, 50}}};
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(relay.IsDragging());
}

TEST_F(DragRelayTest, WorksWithoutTargetsAndAfterRetargeting) {
    DragRelay relay;
    relay.BeginDrag({1, 1});
    relay.Drag({2, 2});
    // The drag opened with no target stays open, so the new target gets a move and an end without
    // having heard a begin.
    relay.SetTarget(Recorder());
    relay.Drag({3, 3});
    relay.EndDrag({4, 4});
    const std::vector<Call> expected{{"drag", {3, 3}}, {"end", {4, 4}}};
    EXPECT_EQ(calls, expected);
}

TEST_F(DragRelayTest, HooksCanBeOverridden) {
    class Doubling : public DragRelay {
    public:
        using DragRelay::DragRelay;
        std::vector<glm::vec2> seen;

    protected:
        void OnDrag(glm::vec2 position) override {
            seen.push_back(position);
            // The base hook does the forwarding; without this call the target would hear no move.
            // 2, 3 arrives there as 4, 6.
            DragRelay::OnDrag(position * 2.0f);
        }
    };
    Doubling relay(Recorder());
    relay.BeginDrag({1, 1});
    relay.Drag({2, 3});
    ASSERT_EQ(relay.seen.size(), 1u);
    EXPECT_EQ(relay.seen[0], glm::vec2(2, 3));
    EXPECT_EQ(calls.back(), (Call{"drag", {4, 6}}));
}

} // namespace
} // namespace tamboro::platform
