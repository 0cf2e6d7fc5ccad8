#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

class LayoutComponent;

/** Reads the element's control addresses, script handlers and data source onto its component.
    Applying twice lists the addresses twice. Message thread only. */
void applyElementAttributes (LayoutComponent& component, const juce::XmlElement& element);

/** Empties every member that an attribute of the element had set. Message thread only. */
void clearElementAttributes (LayoutComponent& component, const juce::XmlElement& element);

} // namespace maquillage
