#pragma once

#include "maquillage/scripting/SkinSource.h"
#include "program/marlowfen/EmbeddedFile.h"

#include <memory>

namespace marlowfen_program
{

/** The skin compiled into the program, served to the skin engine by path relative to the skin
    exactly as a skin folder would: its manifest names the skin and its keyword parameters, every
    text handed out has the keywords replaced, pictures stay in JUCE's image cache, SVG drawings
    carry their slice maps, and streams read the bytes in place. Nothing is copied at start.

    Stored paths use "\" as separator; texts, pictures and drawings may be asked for with "/" as
    well, streams only by the stored path. Message thread only. */
class SkinBinaryData : public maquillage::SkinSource
{
public:
    using Lookup = const unsigned char* (*) (const juce::String& path, int& size);

    /** Reads the manifest ("manifest.xml") at once; the table and the lookup must outlive the source. */
    SkinBinaryData (const marlowfen_engine::EmbeddedFile* files, int fileCount, Lookup lookup, const juce::String& rootFileName);

    /** Every stored path, in table order. */
    juce::StringArray getAllFiles() override;

    /** The path is taken as it is (stored paths use "\"); null when it is not in the table. */
    std::unique_ptr<juce::InputStream> createInputStream (const juce::String& path) override;

    const juce::String& getRootFileName() const noexcept { return rootFileName; }

protected:
    /** Empty for a path not in the table or bytes that are not strict UTF-8. */
    juce::String readText (const juce::String& path) override;
    /** Cached under the 64-bit text hash of the path as asked for; invalid when missing. */
    juce::Image loadImage (const juce::String& path) override;
    /** The path may carry URL parameters, each name replaced by its value in an SVG's text before
        the skin's keywords are; null for a path not in the table. */
    std::unique_ptr<juce::Drawable> loadDrawable (const juce::String& path) override;

private:
    static juce::String toStoredPath (const juce::String& path);
    /** A copy of the file's bytes; empty when the path is not in the table. */
    juce::MemoryBlock bytesOf (const juce::String& storedPath) const;

    const marlowfen_engine::EmbeddedFile* files;
    int fileCount;
    Lookup lookup;
    juce::String rootFileName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinBinaryData)
};

} // namespace marlowfen_program
