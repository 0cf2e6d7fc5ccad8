#pragma once

#include "maquillage/layout/LayoutComponent.h"

namespace maquillage
{

/** One direction of the layout: the style and displayed members that describe a component along
    it. The size computations are written once against an axis. */
struct LayoutAxis
{
    LayoutPosition LayoutComponentStyle::*size;
    LayoutPosition LayoutComponentStyle::*minSize;
    LayoutPosition LayoutComponentStyle::*maxSize;
    LayoutPosition LayoutComponentStyle::*position;
    LayoutPosition LayoutComponentStyle::*minPosition;
    LayoutPosition LayoutComponentStyle::*maxPosition;
    LayoutInt LayoutComponentStyle::*paddingStart;
    LayoutInt LayoutComponentStyle::*paddingEnd;
    LayoutInt LayoutComponentStyle::*marginStart;
    LayoutInt LayoutComponentStyle::*marginEnd;
    LayoutRelativeTo LayoutComponentStyle::*positionning;
    LayoutPosition LayoutComponentDisplayedStyle::*displayedSize;
    LayoutPosition LayoutComponentDisplayedStyle::*displayedPosition;
    int stackFromStart; ///< the placement that stacks from the start side: left or top
    int stackFromEnd;   ///< and from the end side: right or bottom
    bool horizontal;

    const LayoutAxis& other() const;

    int getCurrentSize (const juce::Component& c) const { return horizontal ? c.getWidth() : c.getHeight(); }
    int sizeOf (const juce::Rectangle<int>& area) const { return horizontal ? area.getWidth() : area.getHeight(); }
};

extern const LayoutAxis horizontalLayoutAxis;
extern const LayoutAxis verticalLayoutAxis;

/** The placements of xPositionning and yPositionning. */
enum LayoutPlacementMode
{
    placedAbsolute = 0,
    placedTop = 1,
    placedBottom = 2,
    placedLeft = 3,
    placedRight = 4,
    placedCenter = 5
};

/** The integer value of a set integer style, else 0. */
inline int valueIfSet (const LayoutInt& value) noexcept { return value.isSet() ? value.getValue() : 0; }

/** A relative position with a number above 0 as a share of the reference (integer product,
    single-precision division, truncated); any other number as it stands. */
int computePercentage (int stamp, const LayoutPosition* position, int reference);

/** The size a component asks for along the axis, as the layout would compute it without placing
    it. A circular definition answers 0 for the size asked again. Message
    thread only. */
int computeNaturalSize (int stamp, const LayoutComponent* component, const LayoutAxis& axis);

/** The share of the parent's inner size that each "auto" child gets. */
int computeAutoChildSize (int stamp, const LayoutComponent* parent, const LayoutAxis& axis);

/** The size of the component's visible children along the axis. */
int computeContentSize (int stamp, const LayoutComponent* component, const LayoutAxis& axis);

/** The text's width in a font of that height and style plus 1; 0 for an empty text. */
int computeTextWidth (int stamp, const juce::String& text, int fontHeight, int fontStyle);

/** The font height for a text that is not empty, else 0. */
int computeTextHeight (int stamp, const juce::String& text, int fontHeight);

/** The sizes of the visible layout siblings before the component that stack the same way. */
int computeStackingSize (int stamp, const LayoutComponent* component, const LayoutAxis& axis);

/** A size between the component's computed minimum and maximum (each only when set). */
int clampLayoutSize (int stamp, const LayoutComponent& component, int size, int reference, const LayoutAxis& axis);

/** A position between the numbers of the component's minimum and maximum position. */
int clampLayoutPosition (const LayoutComponent& component, int position, const LayoutAxis& axis);

/** The width or height of the window that shows the component (the main window's when it shows
    in none), for the VW and VH units. */
int computeWindowSize (const LayoutComponent& component, bool horizontal);

} // namespace maquillage
