#pragma once

#include "maquillage/scripting/SkinSourceFile.h"

struct zip;

namespace maquillage
{

/** A skin source in a zip archive: its manifest is the archive's "manifest.xml" entry, and every
    file, picture and drawing of the skin is an entry of the archive. Entry names are confined like
    folder paths; an entry larger than a skin file may be is not read. Message thread only. */
class SkinSourceZip : public SkinSourceFile, private LiveInstanceCount<SkinSourceZip>
{
public:
    SkinSourceZip (const juce::String& zipPath, int selectedSkin);
    ~SkinSourceZip() override;

    void setManifestFile (const juce::String& path) override;
    juce::StringArray getAllFiles() override;
    std::unique_ptr<juce::InputStream> createInputStream (const juce::String& path) override;

    bool isOpen() const noexcept { return archive != nullptr; }

protected:
    juce::String readText (const juce::String& path) override;
    juce::Image loadImage (const juce::String& path) override;
    std::unique_ptr<juce::Drawable> loadDrawable (const juce::String& path) override;

private:
    /** The bytes of the entry a skin path names; nothing when refused, missing, too large or
        damaged. */
    std::optional<juce::MemoryBlock> readEntry (const juce::String& path) const;

    zip* archive = nullptr;
};

} // namespace maquillage
