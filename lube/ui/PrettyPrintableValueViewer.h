#pragma once

#include "lube/ui/TextValueViewer.h"

namespace lube
{

/** Shows a value's display text, inset 3 pixels at the sides and 1 at top and bottom. */
class PrettyPrintableValueViewer : public TextValueViewer
{
public:
    PrettyPrintableValueViewer() : TextValueViewer ("PrettyPrintableValueViewer") {}

    bool canView (const Value& value) override { return value.getType()->isPrettyPrintable(); }
    void paintSurface (juce::Graphics& g, const Style& style) override;

protected:
    juce::String textOf (const Value& value) override { return value.getType()->prettyPrint (value.getData()); }
};

} // namespace lube
