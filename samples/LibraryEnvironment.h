#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace samples
{

/** What the library needs of the program around it: its folders, version and product features.
    The program fills it in once at start-up, before the library is opened; tests set their own. */
struct LibraryEnvironment
{
    /** The user content folder; "Samples" and "Recordings" live in it. */
    juce::File userContentDirectory;
    /** "major.minor.build (64bits)" of the running program. */
    juce::String appVersion { "0.0.0 (64bits)" };
    /** The video product: tracks and sessions carry their video columns. */
    bool videoProduct = true;
    /** Sessions get a drumming grid besides the main grid. */
    bool drumming = true;
    /** The FX names a new library lists in its effects table, in upper case. */
    std::function<juce::StringArray()> getEffectNames;
    /** Saves the program settings at once (after a migration). */
    std::function<void()> saveSettings;
};

const LibraryEnvironment& getEnvironment();
void setEnvironment (const LibraryEnvironment&);

/** "Samples" in the user content folder. */
juce::File getSamplesFolder();
/** "Samples/_artworks": artwork of tracks and packs. */
juce::File getSampleArtworkFolder();
/** "Recordings" in the user content folder. */
juce::File getRecordingsFolder();
/** "Recordings/_artworks". */
juce::File getRecordingArtworkFolder();

} // namespace samples
