#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace maquillage
{

/** Objects of the skin's tree by the 64-bit hash of a key text: keys are never compared as text,
    so two keys with one hash share an entry. Empty keys and keys with "{{" are not entered. The
    index owns nothing; its owner locks around changes and look-ups. */
template <typename Object>
class LayoutIndex
{
public:
    static bool isIndexable (const juce::String& key) { return key.isNotEmpty() && ! key.contains ("{{"); }

    void add (const juce::String& key, Object* object)
    {
        if (isIndexable (key))
            entries[key.hashCode64()].add (object);
    }

    /** Takes every listing of the object out of the key's entry; an emptied entry stays. */
    void remove (const juce::String& key, Object* object)
    {
        if (const auto found = entries.find (key.hashCode64()); found != entries.end())
            found->second.removeAllInstancesOf (object);
    }

    juce::Array<Object*> find (const juce::String& key) const
    {
        const auto found = entries.find (key.hashCode64());
        return found != entries.end() ? found->second : juce::Array<Object*>();
    }

    Object* findFirst (const juce::String& key) const { return find (key).getFirst(); }

    void clear() { entries.clear(); }

    /** Calls visit with every registered object, key by key. */
    template <typename Visitor>
    void forEach (Visitor&& visit) const
    {
        for (const auto& entry : entries)
            for (auto* object : entry.second)
                visit (object);
    }

private:
    std::map<juce::int64, juce::Array<Object*>> entries;
};

} // namespace maquillage
