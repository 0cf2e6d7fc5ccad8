#pragma once

#include "maquillage/layout/LayoutComponentStyle.h"

#include <juce_core/juce_core.h>

namespace maquillage
{

/** A style class of the skin: the style read from one element of a style block, whose tag is the
    class name and whose attributes are the properties. Message thread only. */
class StyleClass
{
public:
    StyleClass() = default;

    /** The tag becomes the name; every attribute, in document order, goes through setProperty
        (unsupported ones are reported and skipped). Children are not read. */
    void setProperties (const juce::XmlElement& element);

    LayoutComponentStyle style;
    juce::String name;

    /** The style file the class was read from; empty for the skin's own document. */
    juce::String sourceName;
};

/** Resolves the inheritance of the named classes, in the order given: a class with "inherit-from"
    becomes a fresh style of those classes with its own properties laid over them. One pass; a
    parent defined after its child gives the child only its own properties until the next pass. */
void applyClassInheritance (StyleClassMap& classMap, const juce::StringArray& namesInDefinitionOrder);

} // namespace maquillage
