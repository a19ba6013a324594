/*
 * Measures and places the children of row, column and grid layouts. PreferredSizeOf asks a child
 * how large it wants to be, going down through nested groups; Arrange turns sizes and alignment
 * into target rectangles, and SetChildRect writes these to the child's anchors, size and position.
 * Rectangles are in canvas space with y growing upwards, so columns and grid rows are laid from
 * yMax downwards. The child list passed to PreferredSize and Arrange sets the order of placement.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCast.h"

#include <algorithm>
#include <cmath>

namespace platform {

// The strings are the keys the values go by in scene files, so a member can be renamed freely but
// its key cannot.
GW_REFLECT(LayoutGroup) {
    t.Field("padding", &LayoutGroup::padding);
    t.Field("childAlignment", &LayoutGroup::childAlignment);
}

GW_REFLECT(HorizontalOrVerticalLayoutGroup) {
    t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    t.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    t.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    t.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    t.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

GW_REFLECT(VerticalLayoutGroup) {}
GW_REFLECT(HorizontalLayoutGroup) {}

GW_REFLECT(GridLayoutGroup) {
    t.Field("cellSize", &GridLayoutGroup::cellSize);
    t.Field("spacing", &GridLayoutGroup::spacing);
    t.Field("constraint", &GridLayoutGroup::constraint);
    t.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

GW_REFLECT(ContentSizeFitter) {
    t.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
    t.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

// Fills the list in hierarchy order, which becomes the layout order. Inactive children and those
// without a RectTransform are left out and so take neither space nor spacing.
void LayoutGroup::CollectChildren(std::vector<RectTransform*>& out) const {
    out.clear();
    for (Transform* child : transform()->children()) {
        GameObject* object = child->gameObject();
        if (!object->activeSelf()) continue;
        if (auto* rect = ui_detail::Find<RectTransform>(*object)) out.push_back(rect);
    }
}

// The first source that applies wins: an enabled layout group, then an enabled text, then the
// rectangle itself. A disabled group or text is passed over, and the object counts as a plain
// rectangle.
Vector2 PreferredSizeOf(RectTransform& rect) {
    GameObject* object = rect.gameObject();
    if (auto* group = ui_detail::Find<LayoutGroup>(*object); group && group->enabled()) {
        // One reused list per nesting depth: this runs every frame and allocates nothing once
        // the lists have grown.
        static std::vector<std::vector<RectTransform*>> lists;
        static size_t depth = 0;
        if (lists.size() <= depth) lists.resize(depth + 1);
        std::vector<RectTransform*>& children = lists[depth];
        group->CollectChildren(children);
        ++depth;
        Vector2 size = group->PreferredSize(children);
        --depth;
        return size;
    }
    if (auto* text = ui_detail::Find<Text>(*object); text && text->enabled())
        return text->preferredSize();
    Rect laidOut = rect.canvasRect();
    // Before its first layout a rectangle's size is what its size delta says.
    if (laidOut.width == 0 && laidOut.height == 0) return rect.sizeDelta;
    return laidOut.size();
}

// Both rectangles must be in the same space. With the anchors on one point, the size delta is the
// full size and the position is that of the pivot. For a parent with x 100 and top 400, a 50 x 20
// target at (120, 340) and a centred pivot, the position is (20 + 25, -60 + 10) = (45, -50).
void SetChildRect(RectTransform& child, const Rect& parent, const Rect& target) {
    // Anchored at the parent's upper-left corner, the way layout groups drive children.
    child.anchorMin = {0, 1};
    child.anchorMax = {0, 1};
    child.sizeDelta = target.size();
    child.anchoredPosition = {target.x - parent.x + target.width * child.pivot.x,
                              target.y - parent.yMax() + target.height * child.pivot.y};
}

// Adds sizes along the layout's axis and takes the largest across it. Three children 40 high with
// spacing 10 and padding 5 above and below give 120 + 20 + 10 = 150. Without children only the
// padding remains.
Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize(std::vector<RectTransform*>& children) {
    int axis = vertical() ? 1 : 0;
    float along = 0, across = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        Vector2 size = PreferredSizeOf(*children[i]);
        along += size[axis] + (i > 0 ? spacing : 0);
        across = std::max(across, size[1 - axis]);
    }
    Vector2 result;
    result[axis] = along;
    result[1 - axis] = across;
    result.x += static_cast<float>(padding.left + padding.right);
    result.y += static_cast<float>(padding.top + padding.bottom);
    return result;
}

void HorizontalOrVerticalLayoutGroup::Arrange(const Rect& own,
                                              std::vector<RectTransform*>& children) {
    // Beyond saving work, this guards size() - 1 below, which would wrap around for an empty list,
    // and the division by the number of children.
    if (children.empty()) return;
    const bool isVertical = vertical();
    const int axis = isVertical ? 1 : 0;
    Rect inner{own.x + static_cast<float>(padding.left), own.y + static_cast<float>(padding.bottom),
               own.width - static_cast<float>(padding.left + padding.right),
               own.height - static_cast<float>(padding.top + padding.bottom)};
    // From here on the settings are named by direction, along or across the layout, so one body
    // serves rows and columns.
    const bool controlAlong = isVertical ? childControlHeight : childControlWidth;
    const bool controlAcross = isVertical ? childControlWidth : childControlHeight;
    const bool expandAlong = isVertical ? childForceExpandHeight : childForceExpandWidth;
    const bool expandAcross = isVertical ? childForceExpandWidth : childForceExpandHeight;
    const float available = inner.size()[axis];
    const float availableAcross = inner.size()[1 - axis];

    std::vector<Vector2> sizes(children.size());
    float total = spacing * static_cast<float>(children.size() - 1);
    for (size_t i = 0; i < children.size(); ++i) {
        Vector2 preferred = PreferredSizeOf(*children[i]);
        Vector2 current = children[i]->canvasRect().size();
        // Same fallback as in PreferredSizeOf: before the first layout the size delta stands in
        // for the size.
        if (current.x == 0 && current.y == 0) current = children[i]->sizeDelta;
        sizes[i][axis] = controlAlong ? preferred[axis] : current[axis];
        // Expanding across takes effect only when the group controls that dimension; otherwise the
        // child keeps its current size.
        sizes[i][1 - axis] = controlAcross ? (expandAcross ? availableAcross : preferred[1 - axis])
                                           : current[1 - axis];
        total += sizes[i][axis];
    }
    float extra = available - total;
    // Children only grow here, they are not shrunk to fit. With 300 available, three children of
    // 80 and spacing 15, the total is 270, so each gets 10 more and becomes 90. Clearing extra
    // then leaves nothing for the alignment to shift.
    if (controlAlong && expandAlong && extra > 0) {
        float share = extra / static_cast<float>(children.size());
        for (Vector2& size : sizes)
            size[axis] += share;
        extra = 0;
    }
    // Leftover space goes before the children according to the alignment.
    float alignAlong =
        isVertical ? 1 - VerticalFraction(childAlignment) : HorizontalFraction(childAlignment);
    float alignAcross =
        isVertical ? HorizontalFraction(childAlignment) : VerticalFraction(childAlignment);
    // When the children need more than there is, extra is negative; clamping it makes them start
    // at the leading edge and run over the far one.
    float cursor = std::max(0.0f, extra) * alignAlong;
    for (size_t i = 0; i < children.size(); ++i) {
        Rect target;
        target.width = sizes[i].x;
        target.height = sizes[i].y;
        float acrossOffset = (availableAcross - sizes[i][1 - axis]) * alignAcross;
        if (isVertical) {
            target.x = inner.x + acrossOffset;
            target.y = inner.yMax() - cursor - target.height;
        } else {
            target.x = inner.x + cursor;
            target.y = inner.y + acrossOffset;
        }
        cursor += sizes[i][axis] + spacing;
        // Passes the group's full rectangle, not inner: the child is anchored to the group's
        // corner, and the padding is already part of target.
        SetChildRect(*children[i], own, target);
    }
}

// The result is at least 1, so callers can divide by it. The width matters only to a flexible
// grid.
int GridLayoutGroup::Columns(float width, int count) const {
    if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
    if (constraint == Constraint::FixedRowCount) {
        int rows = std::max(1, constraintCount);
        // Rounds up so that the children fit in the given rows: 7 children in 3 rows need (7 + 2)
        // / 3 = 3 columns.
        return std::max(1, (count + rows - 1) / rows);
    }
    float inner = width - static_cast<float>(padding.left + padding.right);
    // The last column has no spacing after it, so one spacing is added to the width before
    // dividing: 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3. The small constant
    // keeps rounding from losing a column that fits exactly.
    int columns =
        static_cast<int>(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x)));
    return std::max(1, columns);
}

Vector2 GridLayoutGroup::PreferredSize(std::vector<RectTransform*>& children) {
    int count = static_cast<int>(children.size());
    // Until a flexible grid has a width it asks for a single row. The fixed constraints ignore the
    // width, so 0 will do.
    int columns = constraint == Constraint::Flexible ? std::max(1, count) : Columns(0, count);
    if (constraint == Constraint::Flexible) {
        // A flexible grid asks for its current width and the rows that width gives.
        if (auto* own = GetComponent<RectTransform>(); own && own->canvasRect().width > 0)
            columns = Columns(own->canvasRect().width, count);
    }
    int rows = count == 0 ? 0 : (count + columns - 1) / columns;
    int shownColumns = std::min(columns, std::max(count, 1));
    // Five cells of 100 x 50 in 3 columns with spacing 10 ask for 3 * 110 - 10 = 320 by 2 * 60 -
    // 10 = 110, plus padding. An empty grid still asks for the width of one column, while its
    // height of minus one spacing is clamped to zero.
    return {static_cast<float>(shownColumns) * (cellSize.x + spacing.x) - spacing.x +
                static_cast<float>(padding.left + padding.right),
            std::max(0.0f, static_cast<float>(rows) * (cellSize.y + spacing.y) - spacing.y) +
                static_cast<float>(padding.top + padding.bottom)};
}

void GridLayoutGroup::Arrange(const Rect& own, std::vector<RectTransform*>& children) {
    int count = static_cast<int>(children.size());
    if (count == 0) return;
    int columns = Columns(own.width, count);
    int rows = (count + columns - 1) / columns;
    // Fewer children than columns use only their own width, so alignment works on the cells
    // actually shown.
    float usedWidth =
        static_cast<float>(std::min(columns, count)) * (cellSize.x + spacing.x) - spacing.x;
    float usedHeight = static_cast<float>(rows) * (cellSize.y + spacing.y) - spacing.y;
    float innerWidth = own.width - static_cast<float>(padding.left + padding.right);
    float innerHeight = own.height - static_cast<float>(padding.top + padding.bottom);
    // A grid too large for the inner area gets no offset: it starts at the left and top padding
    // and runs over the right and bottom.
    float startX = own.x + static_cast<float>(padding.left) +
                   std::max(0.0f, innerWidth - usedWidth) * HorizontalFraction(childAlignment);
    float startTop =
        own.yMax() - static_cast<float>(padding.top) -
        std::max(0.0f, innerHeight - usedHeight) * (1 - VerticalFraction(childAlignment));
    for (int i = 0; i < count; ++i) {
        // Fills row by row from the upper left, also when the number of rows is the fixed one.
        int column = i % columns, row = i / columns;
        // A rectangle's y is its lower edge, hence the extra cell height: with startTop 400, cells
        // 50 high and spacing 10, row 1 lies at 400 - 60 - 50 = 290.
        Rect target{startX + static_cast<float>(column) * (cellSize.x + spacing.x),
                    startTop - static_cast<float>(row) * (cellSize.y + spacing.y) - cellSize.y,
                    cellSize.x, cellSize.y};
        SetChildRect(*children[static_cast<size_t>(i)], own, target);
    }
}

} // namespace platform
