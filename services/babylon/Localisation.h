#pragma once

#include "base/core/Notifier.h"
#include "base/core/Ref.h"
#include "services/babylon/LocalisationListener.h"

#include <juce_events/juce_events.h>

#include <map>
#include <vector>

namespace babylon
{

/** The interface language of the program: the languages that have translation texts, and the one
    chosen, whose texts it installs as JUCE's current mappings (so juce::translate follows it).
    Listeners hear of every change of language. Nothing is registered or chosen at start-up: until a
    caller does, every text shows as written. */
class Localisation : public juce::DeletedAtShutdown,
                     public core::Notifier<Localisation, LocalisationListener>
{
public:
    /** The translation texts of one language (JUCE's localised-strings text form, UTF-8), or none. */
    class LanguageResource : public core::RefCounted
    {
    public:
        LanguageResource() = default;
        LanguageResource (const void* data, size_t size) : text (data, size) {}

        /** The translations; empty mappings for a language registered without text. */
        juce::String getText() const;

    private:
        juce::MemoryBlock text;

        JUCE_LEAK_DETECTOR (LanguageResource)
    };

    ~Localisation() override;

    /** Registers a language with its translation texts (copied), or without. A language registered
        again keeps its first place in the list and takes the newer texts. */
    void registerLanguage (int language, const void* data, size_t size);
    void registerLanguage (int language);

    int getLanguageCount() const noexcept { return (int) resources.size(); }

    /** The language at that place in registration order; -1 out of range. */
    int getLanguageAt (int position) const noexcept;

    int getCurrentLanguage() const noexcept { return currentLanguage; }

    /** Installs the language's translations (none for a language without texts or never registered),
        makes it current and tells every listener; nothing happens when it already is current. */
    void setLanguage (int language);

    // getInstance (any thread): created on first use under a lock; null when asked during its own
    // construction. getInstanceWithoutCreating (any thread): the existing one or null.
    JUCE_DECLARE_SINGLETON (Localisation, false)

private:
    Localisation() = default;

    void addResource (int language, core::Ref<LanguageResource> resource);

    std::vector<core::Ref<LanguageResource>> resources;
    std::map<int, core::Ref<LanguageResource>> resourceOfLanguage;
    std::map<const LanguageResource*, int> languageOfResource;
    int currentLanguage = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Localisation)
};

} // namespace babylon
