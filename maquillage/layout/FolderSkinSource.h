#pragma once

#include "maquillage/layout/SkinSource.h"

#include <optional>

namespace maquillage
{

/** A skin read from a folder. Every path the skin names is relative to that folder and must stay
    in it: absolute paths, ".." and symbolic links that lead out are refused with a message on the
    developer console. Message thread only. */
class FolderSkinSource : public SkinSource
{
public:
    explicit FolderSkinSource (const juce::File& skinFolder);

    juce::String readMainDocument() override;
    juce::String readTextFile (const juce::String& path) override;
    juce::Image loadImage (const juce::String& path, int skinIndex) override;
    std::unique_ptr<juce::Drawable> loadDrawable (const juce::String& path) override;

    /** The file a skin path names, when it is inside the skin; nothing (and a console message)
        otherwise. */
    std::optional<juce::File> resolve (const juce::String& path) const;

    /** Larger files are not read: a skin's texts are small. */
    static constexpr juce::int64 maxFileBytes = 16 * 1024 * 1024;

private:
    juce::File folder;
};

} // namespace maquillage
