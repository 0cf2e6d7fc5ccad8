#pragma once

#include "lube/model/Value.h"

namespace lube
{

class Extent;
class Style;
class ValueViewer;

// A value shown by the first of its type's capabilities that fits: presentation, display text,
// text form. Message thread only.

/** A new viewer for the value, without a subject, that the caller owns; null when the type has
    none of the capabilities, or is presentable without a viewer of its own. */
ValueViewer* createValueViewer (const Value& value);

/** Fills the extent the value needs in the style; leaves it alone when the value has no form to show. */
void measureValue (const Value& value, Extent& extent, const Style& style);

/** Draws the value into the areas with the style; nothing when it has no form to show. */
void presentValue (const Value& value, juce::Graphics& g, const juce::Rectangle<int>& outerArea,
                   const juce::Rectangle<int>& innerArea, const Style& style);

} // namespace lube
