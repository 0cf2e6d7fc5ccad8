/*
 * Restores the keyboard mapping's controller from a stored id, corrects it when the id leads
 * nowhere, and writes later changes back. The constructor does the first two steps in that order
 * and starts listening last; from then on controllerChanged does the storing.
 */
#include "program/marlowfen/KeyboardControllerChoice.h"

#include "mapping/control/KeyboardControllerSetup.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "services/settings/ControllerMappingPropertyValue.h"
#include "services/settings/SettingsManager.h"

namespace marlowfen_program
{

using Ids = marlowfen_engine::MarlowfenSettingsProvider;

namespace keyboard_controller_choice
{
    /** The controller id of the stored choice; 0 for none. */
    int storedControllerId (const settings::SettingsManager& settings)
    {
        settings::ControllerMappingPropertyValue stored;
        // The setting is kept as text and parsed by the same value type that controllerChanged
        // writes.
        stored.fromString (settings.copyValue (Ids::keyboardControllerMapping).toString());
        return stored.getControllerId();
    }
} // namespace keyboard_controller_choice

KeyboardControllerChoice::KeyboardControllerChoice (settings::SettingsManager& settings, control::ControlCenter& centre,
                                                    const juce::File& dataFolder, const juce::String& language)
    : settingsManager (settings)
{
    const int storedId = keyboard_controller_choice::storedControllerId (settingsManager);
    mapping = control::installKeyboardControllerMapping (centre, dataFolder, storedId);

    // A stored id that no listed controller has counts as no choice.
    if (auto* list = mapping->getControllerList(); list != nullptr && (storedId == 0 || list->findById (storedId) == nullptr))
        mapping->setController (defaultController (*list, language));

    // Added after setController, so the default attached above is not reported back and stored as
    // a pick.
    mapping->addListener (this);
}

KeyboardControllerChoice::~KeyboardControllerChoice()
{
    // The mapping is held by reference and may live longer than this object, so it must not keep a
    // pointer to it.
    mapping->removeListener (this);
}

juce::String KeyboardControllerChoice::getUserLanguage()
{
    // "fr-FR" gives "fr"; an empty answer or a single letter such as "C" fails the length test and
    // gives "en".
    const auto language = juce::SystemStats::getUserLanguage().substring (0, 2).toLowerCase();
    return language.length() == 2 && language.containsOnly ("abcdefghijklmnopqrstuvwxyz") ? language : "en";
}

core::Ref<control::Controller> KeyboardControllerChoice::defaultController (const control::ControllerListBase& list, const juce::String& language)
{
    return list.getController (language == "fr" && list.size (false) > 1 ? 1 : 0);
}

void KeyboardControllerChoice::controllerChanged (control::ControllerMappingBase*, core::Ref<control::Controller> controller)
{
    // No controller is stored as id 0, which the constructor reads as no choice.
    const settings::ControllerMappingPropertyValue choice ({}, {}, controller != nullptr ? controller->getDocument().getId() : 0, false,
                                                           false, false);
    settingsManager.setValue (Ids::keyboardControllerMapping, settings::PropertyValue (choice));
}

} // namespace marlowfen_program
