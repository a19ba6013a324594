// The order a camera draws its meshes in: no GL needed.
#include "platform/gl/GlDrawOrder.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
const int kMeshA = 0, kMeshB = 0;
} // namespace

// Glass blends over what is behind it, so every opaque mesh must be drawn first and the
// panes from the farthest to the nearest; the opaque ones keep the renderer's grouping.
TEST(GlDrawOrderTest, GlassComesAfterTheOpaqueMeshesFromFarToNear) {
    const Vector3 eye(0, 0, 0);
    std::vector<DrawOrderItem> items = {
        {&kMeshA, 0, false, {0, 0, 5}},  // 0 opaque
        {&kMeshB, 1, true, {0, 0, 2}},   // 1 glass, near
        {&kMeshA, 0, false, {0, 0, 50}}, // 2 opaque, far
        {&kMeshB, 1, true, {0, 0, 30}},  // 3 glass, far
        {&kMeshB, 2, true, {0, 10, 0}},  // 4 glass, middle (another material, another axis)
        {&kMeshA, 1, false, {0, 0, 1}},  // 5 opaque
    };
    std::vector<int> order;
    BuildDrawOrder(items, eye, order);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 5, 3, 4, 1}));

    // From the other side the panes turn round; the opaque order does not.
    BuildDrawOrder(items, Vector3(0, 0, 40), order);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 5, 4, 1, 3}));
}

TEST(GlDrawOrderTest, PanesAtTheSameDistanceKeepTheirOrder) {
    std::vector<DrawOrderItem> items = {
        {&kMeshA, 0, true, {3, 0, 0}},
        {&kMeshA, 0, true, {-3, 0, 0}},
        {&kMeshA, 0, true, {0, 3, 0}},
    };
    std::vector<int> order = {7}; // what was there is replaced
    BuildDrawOrder(items, Vector3(0, 0, 0), order);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    BuildDrawOrder({}, Vector3(0, 0, 0), order);
    EXPECT_TRUE(order.empty());
}
