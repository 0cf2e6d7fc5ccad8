#pragma once

#include "fx/fx/Tweakable.h"

#include <vector>

namespace fx
{

/** A flat list of tweaks borrowed from other tweakables, each under the name it has there with a
    prefix; the list announces changes of the sources it listens to as its own. Sources must
    outlive the list. Message thread. */
class Tweaks final : public Tweakable, private TweakableListener
{
public:
    Tweaks() = default;
    ~Tweaks() override;
    Tweaks (const Tweaks&) = delete;
    Tweaks& operator= (const Tweaks&) = delete;

    /** Appends the source's tweak index, then registers the source. */
    void addTweak (Tweakable& source, int index, bool listen, const juce::String& prefix = {});
    /** Appends the source's tweaks first..last (last -1: to its end), then registers the source. */
    void addTweakRange (Tweakable& source, int first, int last, bool listen, const juce::String& prefix = {});
    void addAllTweaks (Tweakable& source, bool listen, const juce::String& prefix = {}) { addTweakRange (source, 0, -1, listen, prefix); }
    /** Registers a source once (listening to it when the first registration asks to). */
    void registerSource (Tweakable& source, bool listen);

    /** The registered sources, in pointer order. */
    int getNumSources() const noexcept { return (int) sources.size(); }
    Tweakable* getSource (int index) const noexcept;

    int getNumTweaks() const override { return (int) entries.size(); }
    const TweakInfo& getTweakInfo (int index) const override;
    const Tweak& getTweak (int index) const override;
    /** Sets the source's tweak, then tells the list's listeners. */
    void setTweak (int index, const Tweak& value) override;

private:
    struct Entry
    {
        Tweakable* source;
        int sourceIndex;
        TweakInfo info;
    };
    struct Source
    {
        bool listening;
        Tweakable* source;
    };

    std::vector<Entry> entries;
    std::vector<Source> sources;

    void appendEntry (Tweakable& source, int index, const juce::String& prefix);
    void tweakableChanged (Tweakable*) override { notifyChanged(); }
};

} // namespace fx
