/*
 * Collects opaque indices, then transparent ones, in two passes, and sorts only the second part by
 * distance.
 */
#include "platform/gl/GlDrawOrder.h"

#include <algorithm>

namespace platform {

void BuildDrawOrder(const std::vector<DrawOrderItem>& items, const Vector3& eye,
                    std::vector<int>& order) {
    order.clear();
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].transparent) order.push_back(static_cast<int>(i));
    // Start of the sorted range: 2 when only items 0 and 2 of three are opaque.
    const size_t opaque = order.size();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].transparent) order.push_back(static_cast<int>(i));
    std::stable_sort(
        order.begin() + static_cast<std::ptrdiff_t>(opaque), order.end(), [&](int a, int b) {
            // Squared distances order alike without roots; `>` must stay strict for a valid sort.
            return (items[a].centre - eye).sqrMagnitude() > (items[b].centre - eye).sqrMagnitude();
        });
}

} // namespace platform
