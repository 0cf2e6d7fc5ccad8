#pragma once

#include "maquillage/scripting/SkinSource.h"

namespace maquillage
{

/** The skin engine's own small skin, compiled into the program (getNamedResource): the layout
    debug window reads its skin through one. Message thread only. */
class SkinSourceBinaryData : public SkinSource, private LiveInstanceCount<SkinSourceBinaryData>
{
public:
    explicit SkinSourceBinaryData (const juce::String& rootPath = {});

    juce::StringArray getAllFiles() override { return {}; }
    std::unique_ptr<juce::InputStream> createInputStream (const juce::String&) override { return nullptr; }

protected:
    juce::String readText (const juce::String& path) override;
    juce::Image loadImage (const juce::String& path) override;
    std::unique_ptr<juce::Drawable> loadDrawable (const juce::String& path) override;

private:
    /** The resource's bytes, by a path with "/" or "\" separators; empty when there is none. */
    static juce::MemoryBlock resourceBytes (const juce::String& path);
};

} // namespace maquillage
