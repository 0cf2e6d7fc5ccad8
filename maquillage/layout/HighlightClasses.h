#pragma once

#include "maquillage/layout/LayoutComponentStyle.h"

namespace maquillage
{

class LayoutComponent;

/** Reads the element's "dropHighlightClass" and "dragHighlighClass" (spelled so) into the
    component's drop highlight and drag image painters, for those painters it has. Message thread
    only. */
void applyHighlightClasses (LayoutComponent& component, const juce::XmlElement& element, SkinSource* skinSource,
                            const StyleClassMap& classes);

/** The painters load the style of the class list; nothing when the component lacks them.
    Message thread only. */
void setDropHighlightStyle (LayoutComponent& component, const juce::String& classText, SkinSource* skinSource,
                            const StyleClassMap& classes);
void setDragHighlightStyle (LayoutComponent& component, const juce::String& classText, SkinSource* skinSource,
                            const StyleClassMap& classes);

} // namespace maquillage
