#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace program
{

/** The named product features that tell this product from its audio-only sister product. Skins,
    scripts and code ask for a feature by name (isEnabled) or read its flag. The process-wide table
    is made once, before any thread starts, and only read afterwards: any thread may read it. */
class Features
{
public:
    /** Every flag at its default. */
    Features();

    /** Copies the flags. The names hold member pointers, not addresses, so a copy's names lead to
        its own flags. */
    Features (const Features&) = default;
    Features& operator= (const Features&) = default;

    /** The flag of the name (whole name, case-sensitive); false for a name not in the table. */
    bool isEnabled (const juce::String& name) const;

    /** The flag of the name, or null. */
    bool* findFlag (const juce::String& name);

    /** This product's table: the defaults with this product's changes. */
    static const Features& getGlobal();

    bool pluginSupport = false;
    bool toolDock = true;
    bool contextualInfos = false;
    bool mixableRanges = false;
    bool sampler = true;
    bool smartlist = true;
    bool prepareRepository = true;
    bool autoplayRoot = true;
    bool recording = true;
    bool musicNodeChilds = true;
    bool lightSettings = false;
    bool bigCollectionHeader = false;
    bool persistentAutoplay = false;
    bool samplersSupport = false;
    bool permitHiddenDeckProcessing = false;
    bool autoplay = true;
    bool mixPeaks = false;
    bool soundCloudStreaming = true;
    bool marlowfenSpec = false;
    bool calderwave = false;
    bool audioPluginSpec = false;
    bool embedAudioPlugin = true;
    bool drumming = false;
    bool speedFactor = false;
    bool videoScreenSharing = true;
    bool marlowfenAudioFx = true;

private:
    void fillNames();

    std::map<juce::String, bool Features::*> names;

    JUCE_LEAK_DETECTOR (Features)
};

} // namespace program
