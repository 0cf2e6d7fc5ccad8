#pragma once

#include "maquillage/scripting/DataSourceListener.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <memory>

namespace maquillage
{

/** The selection registry: script handlers by data-source URI. The first handler of a URI attaches
    a listener to the URI's source (a placeholder until the real one registers, which takes the
    listener over); each selection change of that source calls every handler of the URI, in
    registration order. Message thread only. */
class SelectionHandlers
{
public:
    /** Receives (handler, URI, first selected index) for each handler to call. */
    using Caller = std::function<void (const juce::String& handler, const juce::String& uri, int selectedIndex)>;

    explicit SelectionHandlers (Caller caller);
    ~SelectionHandlers();

    /** Registering a pair twice calls it twice. */
    void add (const juce::String& uri, const juce::String& handler);
    /** Removes every entry of the pair; the last handler of a URI detaches its listener. */
    void remove (const juce::String& uri, const juce::String& handler);
    void clear();

private:
    class SourceListener;

    void selectionChanged (const juce::String& uri, int selectedIndex);

    Caller caller;
    std::multimap<juce::String, juce::String> handlers;
    std::map<juce::String, std::unique_ptr<SourceListener>> listeners;

    JUCE_DECLARE_NON_COPYABLE (SelectionHandlers)
};

} // namespace maquillage
