#pragma once

#include "program/marlowfen/EmbeddedFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace marlowfen_program
{

/** Serves the files of the skin compiled into the program by their path relative to the skin, as
    a skin folder would: texts, images (kept in JUCE's image cache), SVG drawings with their slice
    maps, and streams over the bytes in place. Nothing is copied at start. Message thread. */
class SkinBinaryData
{
public:
    using Lookup = const unsigned char* (*) (const juce::String& path, int& size);

    SkinBinaryData (const marlowfen_engine::EmbeddedFile* files, int fileCount, Lookup lookup, const juce::String& rootFileName);

    /** Every path, in table order. */
    juce::StringArray listFiles() const;

    /** Paths may use "/" or "\"; empty for a path not in the table. */
    juce::String readText (const juce::String& path) const;

    /** Invalid for a path not in the table or bytes that are no image. */
    juce::Image readImage (const juce::String& path) const;

    /** The path may carry URL parameters: each parameter's name is replaced by its value throughout
        an SVG's text before it is read. An SVG's "zentrova-data" child with a "slice-map" attribute
        puts that text into the drawable's "slice-map" property. Null for a path not in the table. */
    std::unique_ptr<juce::Drawable> readDrawable (const juce::String& path) const;

    /** The path is taken as it is (stored paths use "\"); null when not in the table. */
    std::unique_ptr<juce::InputStream> openInputStream (const juce::String& path) const;

    const juce::String& getRootFileName() const noexcept { return rootFileName; }

private:
    static juce::String toStoredPath (const juce::String& path);

    /** The file's bytes as UTF-8 text (strictly checked); empty when missing or not text. */
    juce::String textOf (const juce::String& storedPath) const;

    const marlowfen_engine::EmbeddedFile* files;
    int fileCount;
    Lookup lookup;
    juce::String rootFileName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinBinaryData)
};

} // namespace marlowfen_program
