#pragma once

#include "maquillage/scripting/SkinSource.h"

#include <optional>

namespace maquillage
{

/** A skin source in a folder on disk. The root names the folder, its manifest or its application
    document; the skin folder is the folder that holds the manifest. Every path the skin names stays
    inside that folder. Message thread only. */
class SkinSourceFile : public SkinSource, private LiveInstanceCount<SkinSourceFile>
{
public:
    SkinSourceFile (const juce::String& rootPath, int selectedSkin);

    void setManifestFile (const juce::String& path) override;
    juce::StringArray getAllFiles() override;
    std::unique_ptr<juce::InputStream> createInputStream (const juce::String& path) override;
    void releaseCachedResources() override;

    /** The folder that holds the manifest; the root's folder before one was named. */
    juce::File getSkinFolder() const;

    /** The file a path of the skin names: the manifest itself, or a file confined to the skin
        folder (refusals are logged). */
    std::optional<juce::File> resolve (const juce::String& path) const;

protected:
    /** For the kinds built on this one: they read their manifest themselves. */
    SkinSourceFile (const juce::String& rootPath, int selectedSkin, bool readsManifest);

    juce::String readText (const juce::String& path) override;
    juce::Image loadImage (const juce::String& path) override;
    std::unique_ptr<juce::Drawable> loadDrawable (const juce::String& path) override;

    /** The root when it is a folder, else the folder that holds it. */
    juce::File rootFolder() const;

    std::optional<juce::File> manifestFile;
};

} // namespace maquillage
