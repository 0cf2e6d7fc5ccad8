/*
 * Presents tweaks of several sources as one indexed list. Each entry pairs a source with the index
 * there, and getTweak and setTweak forward through it, so values stay in the source. Names and
 * descriptions are copied when an entry is added. A separate list, sorted by pointer, holds each
 * source once, so its listener is added and removed once.
 */
#include "fx/fx/Tweaks.h"

#include <algorithm>

namespace fx
{

Tweaks::~Tweaks()
{
    for (const auto& s : sources)
        if (s.listening)
            s.source->removeListener (this);
}

void Tweaks::appendEntry (Tweakable& source, int index, const juce::String& prefix)
{
    auto info = source.getTweakInfo (index);
    info.name = prefix + info.name;
    entries.push_back ({ &source, index, std::move (info) });
}

void Tweaks::addTweak (Tweakable& source, int index, bool listen, const juce::String& prefix)
{
    appendEntry (source, index, prefix);
    registerSource (source, listen);
}

void Tweaks::addTweakRange (Tweakable& source, int first, int last, bool listen, const juce::String& prefix)
{
    // A source without tweaks gives last = -1 and adds no entries, but is still registered below.
    if (last == -1)
        last = source.getNumTweaks() - 1;
    for (int i = juce::jmax (0, first); i <= last; ++i)
        appendEntry (source, i, prefix);
    registerSource (source, listen);
}

void Tweaks::registerSource (Tweakable& source, bool listen)
{
    // std::less orders pointers to unrelated objects, which a plain < does not guarantee.
    const auto place = std::lower_bound (sources.begin(), sources.end(), &source,
                                         [] (const Source& s, const Tweakable* p) { return std::less<const Tweakable*>() (s.source, p); });
    if (place != sources.end() && place->source == &source)
        return;
    sources.insert (place, { listen, &source });
    if (listen)
        source.addListener (this);
}

Tweakable* Tweaks::getSource (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, getNumSources()) ? sources[(size_t) index].source : nullptr;
}

const TweakInfo& Tweaks::getTweakInfo (int index) const
{
    return juce::isPositiveAndBelow (index, getNumTweaks()) ? entries[(size_t) index].info : getInvalidInfo();
}

const Tweak& Tweaks::getTweak (int index) const
{
    if (! juce::isPositiveAndBelow (index, getNumTweaks()))
        return getInvalidTweak();
    const auto& entry = entries[(size_t) index];
    return entry.source->getTweak (entry.sourceIndex);
}

void Tweaks::setTweak (int index, const Tweak& value)
{
    if (! juce::isPositiveAndBelow (index, getNumTweaks()))
        return;
    // After adding tweaks 2 to 4 of a source to an empty list, index 1 here reaches tweak 3 there.
    const auto& entry = entries[(size_t) index];
    entry.source->setTweak (entry.sourceIndex, value);
    notifyChanged();
}

} // namespace fx
