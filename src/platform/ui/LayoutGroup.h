#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Enum.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace platform {

/// Base of the layout groups: arranges the active child rectangles of its object in
/// sibling order, inside the padding. The layout pass calls Arrange before the children
/// are placed; the children's anchors, positions and sizes are then driven by the group.
class LayoutGroup : public Behaviour {
    GW_OBJECT(LayoutGroup, Behaviour)
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Sets the children's rectangles inside this object's rectangle (canvas units).
    virtual void Arrange(const Rect& own, std::vector<RectTransform*>& children) = 0;
    /// The size the children need, padding included (canvas units).
    virtual Vector2 PreferredSize(std::vector<RectTransform*>& children) = 0;

    /// The active child rectangles in sibling order.
    void CollectChildren(std::vector<RectTransform*>& out) const;
};

/// The size a rectangle asks of a layout group: its text's or its own group's preferred
/// size, else its current size.
Vector2 PreferredSizeOf(RectTransform& rect);
/// Drives a child rectangle to an exact place inside its parent's rectangle.
void SetChildRect(RectTransform& child, const Rect& parent, const Rect& target);

/// Children side by side (horizontal) or one under the other (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    GW_OBJECT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void Arrange(const Rect& own, std::vector<RectTransform*>& children) override;
    Vector2 PreferredSize(std::vector<RectTransform*>& children) override;

protected:
    virtual bool vertical() const = 0;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    GW_OBJECT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
protected:
    bool vertical() const override { return true; }
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    GW_OBJECT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
protected:
    bool vertical() const override { return false; }
};

/// Children in a grid of equal cells, filled row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
    GW_OBJECT(GridLayoutGroup, LayoutGroup)
public:
    GW_MEMBER_ENUM(Constraint, Flexible, FixedColumnCount, FixedRowCount)

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Arrange(const Rect& own, std::vector<RectTransform*>& children) override;
    Vector2 PreferredSize(std::vector<RectTransform*>& children) override;

private:
    int Columns(float width, int count) const;
};

/// Resizes its own rectangle to what its layout group or text needs (the content of a
/// scroll view grows with its items).
class ContentSizeFitter : public Behaviour {
    GW_OBJECT(ContentSizeFitter, Behaviour)
public:
    GW_MEMBER_ENUM(FitMode, Unconstrained, PreferredSize)
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

} // namespace platform
