#pragma once

#include "maquillage/layout/LayoutSizes.h"

namespace maquillage
{

/** The measurements the layout pass makes of skin elements: sizes in pixels, percent, "auto" (a
    share of the free space), "children", "text", the element's other side (W, H) or its window
    (VW, VH), each bounded by its minimum and maximum, with margins and padding. Every function
    takes the layout pass number first and answers whole pixels; a missing element answers 0.
    Nothing is cached except the other-side size that W and H store with the pass number. A size
    asked for again while it is being measured (a circular style) answers 0. Message thread only. */

/** A relative length with a positive number as that share of the reference, truncated; any other
    (pixels, and the codes of auto -1, text -2 and children -3) as its number. */
int resolveLength (int pass, const LayoutPosition& length, int reference);

/** The value raised to the minimum, then lowered to the maximum, of the axis (each when set). */
int clampSize (int pass, int value, const LayoutComponentStyle& style, int reference, const LayoutAxis& axis);
inline int clampWidth (int pass, int value, const LayoutComponentStyle& s, int reference) { return clampSize (pass, value, s, reference, horizontalLayoutAxis); }
inline int clampHeight (int pass, int value, const LayoutComponentStyle& s, int reference) { return clampSize (pass, value, s, reference, verticalLayoutAxis); }

/** A position bounded by the numbers of "min-x"/"max-x" (or -y), each when set, minimum first. */
int clampPosition (int value, const LayoutComponentStyle& style, const LayoutAxis& axis);
inline int clampX (int value, const LayoutComponentStyle& s) { return clampPosition (value, s, horizontalLayoutAxis); }
inline int clampY (int value, const LayoutComponentStyle& s) { return clampPosition (value, s, verticalLayoutAxis); }

/** The font height for a text that is not empty, else 0. */
int textHeight (const juce::String& text, int fontHeight);

/** The text's width in the default typeface at that height and style, rounded up, plus 1; 0 for
    an empty text. */
int textWidth (int pass, const juce::String& text, int fontHeight, int fontStyle);

/** The element's size along the axis, from its style and its ancestors. */
int computeSize (int pass, const LayoutComponent* element, const LayoutAxis& axis);
inline int computeWidth (int pass, const LayoutComponent* e) { return computeSize (pass, e, horizontalLayoutAxis); }
inline int computeHeight (int pass, const LayoutComponent* e) { return computeSize (pass, e, verticalLayoutAxis); }

/** The size each "auto" child of the parent gets: the free space shared out, children whose
    maximum is below the share or whose minimum is above it taking their bound. */
int stretchSize (int pass, const LayoutComponent* parent, const LayoutAxis& axis);
inline int stretchWidth (int pass, const LayoutComponent* p) { return stretchSize (pass, p, horizontalLayoutAxis); }
inline int stretchHeight (int pass, const LayoutComponent* p) { return stretchSize (pass, p, verticalLayoutAxis); }

/** The total size of the element's visible layout children, with their margins. */
int childrenSize (int pass, const LayoutComponent* element, const LayoutAxis& axis);
inline int childrenWidth (int pass, const LayoutComponent* e) { return childrenSize (pass, e, horizontalLayoutAxis); }
inline int childrenHeight (int pass, const LayoutComponent* e) { return childrenSize (pass, e, verticalLayoutAxis); }

/** The total size of the element's visible siblings placed the same way along the axis. */
int siblingsSize (int pass, const LayoutComponent* element, const LayoutAxis& axis);
inline int siblingsWidth (int pass, const LayoutComponent* e) { return siblingsSize (pass, e, horizontalLayoutAxis); }
inline int siblingsHeight (int pass, const LayoutComponent* e) { return siblingsSize (pass, e, verticalLayoutAxis); }

} // namespace maquillage
