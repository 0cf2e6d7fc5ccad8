#pragma once

#include "mapping/control/KeyboardControllerMapping.h"
#include "mapping/control/ControllerMappingListener.h"

namespace settings
{
class SettingsManager;
}

namespace marlowfen_program
{

/** Which keyboard controller the computer keyboard plays through. The program's keyboard controller
    mapping is made attached to the controller stored in "keyboardControllerMapping"; a fresh
    installation (stored id 0) takes the second listed controller for a French-speaking user when
    there are two or more, else the first. That first attachment is not stored, so the default keeps
    following the language until the user picks a controller; a pick (in the Keyboard page) is stored
    at once. Message thread. */
class KeyboardControllerChoice : private control::ControllerMappingListener
{
public:
    /** language: the user's two-letter language ("fr", "en"...). */
    KeyboardControllerChoice (settings::SettingsManager& settings, control::ControlCenter& centre, const juce::File& dataFolder,
                              const juce::String& language);
    ~KeyboardControllerChoice() override;

    control::KeyboardControllerMapping& getMapping() const noexcept { return *mapping; }

    /** The user's two-letter language, "en" when the system does not say. */
    static juce::String getUserLanguage();

private:
    void controllerChanged (control::ControllerMappingBase*, core::Ref<control::Controller> controller) override;
    static core::Ref<control::Controller> defaultController (const control::ControllerListBase& list, const juce::String& language);

    settings::SettingsManager& settingsManager;
    core::Ref<control::KeyboardControllerMapping> mapping;
};

} // namespace marlowfen_program
