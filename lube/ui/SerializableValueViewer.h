#pragma once

#include "lube/ui/TextValueViewer.h"

namespace lube
{

/** Shows a value's text form over the whole viewer. */
class SerializableValueViewer : public TextValueViewer
{
public:
    SerializableValueViewer() : TextValueViewer ("SerializableValueViewer") {}

    bool canView (const Value& value) override { return value.getType()->isSerializable(); }
    void paintSurface (juce::Graphics& g, const Style& style) override;

protected:
    juce::String textOf (const Value& value) override { return value.getType()->toText (value.getData()); }
};

} // namespace lube
