/*
 * Keeps the registered languages in order and switches between them. Registration fills a list and
 * two lookup maps that must agree; setLanguage uses them to find the texts, installs these in JUCE
 * and then notifies the listeners.
 */
#include "services/babylon/Localisation.h"

#include <algorithm>

namespace babylon
{

namespace localisation_detail
{

/** Calls languageChanged, which takes no subject. */
class LanguageChangedNotification : public core::Notification<Localisation, LocalisationListener>
{
public:
    void apply (Localisation*, LocalisationListener* listener) override { listener->languageChanged(); }
};

} // namespace localisation_detail

JUCE_IMPLEMENT_SINGLETON (Localisation)

juce::String Localisation::LanguageResource::getText() const
{
    // Skips a byte-order mark, which would otherwise spoil the first line.
    return juce::String::createStringFromData (text.getData(), (int) text.getSize());
}

Localisation::~Localisation()
{
    // Clears the singleton pointer so that it does not outlive the object.
    clearSingletonInstance();
}

void Localisation::registerLanguage (int language, const void* data, size_t size)
{
    addResource (language, new LanguageResource (data, size));
}

void Localisation::registerLanguage (int language)
{
    addResource (language, new LanguageResource());
}

void Localisation::addResource (int language, core::Ref<LanguageResource> resource)
{
    const auto existing = resourceOfLanguage.find (language);

    if (existing != resourceOfLanguage.end())
    {
        // The list keeps one entry per language, so the selector shows no duplicate.
        languageOfResource.erase (existing->second.get());
        // Replacing in place keeps the language's position in the list.
        std::replace (resources.begin(), resources.end(), existing->second, resource);
    }
    else
    {
        resources.push_back (resource);
    }

    // This comes last because existing->second must still refer to the old resource while the list
    // and the reverse map are updated.
    resourceOfLanguage[language] = resource;
    languageOfResource[resource.get()] = language;
}

int Localisation::getLanguageAt (int position) const noexcept
{
    if (position < 0 || position >= (int) resources.size())
        return -1;

    const auto found = languageOfResource.find (resources[(size_t) position].get());
    return found != languageOfResource.end() ? found->second : -1;
}

void Localisation::setLanguage (int language)
{
    if (language == currentLanguage)
        return;

    // An unregistered language leaves the mappings null, and JUCE then returns texts untranslated.
    const auto found = resourceOfLanguage.find (language);
    auto mappings = found != resourceOfLanguage.end()
                        ? std::make_unique<juce::LocalisedStrings> (found->second->getText(), false)
                        : nullptr;

    // Set before the listeners are told, so they read the new language, and one that selects it
    // again, as LanguageSelector may, returns at the check above instead of looping.
    currentLanguage = language;
    // JUCE takes ownership of the released mappings and deletes the previous ones.
    juce::LocalisedStrings::setCurrentMappings (mappings.release());

    localisation_detail::LanguageChangedNotification notification;
    notify (this, notification);
}

} // namespace babylon
