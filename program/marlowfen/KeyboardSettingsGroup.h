#pragma once

#include "services/settings/KeyboardSettings.h"

namespace control
{
class ControlCenter;
class ControllerMappingBase;
}

namespace marlowfen_program
{

/** The "Keyboard" preferences page: the keyboard controllers with their toolbar beside the mappings
    of the one the computer keyboard plays through (the control centre's first keyboard controller
    mapping). Choosing another controller attaches it at once. Available once that mapping exists.
    Stores nothing itself: the choice is the mapping's setting. Message thread. */
class KeyboardSettingsGroup : public settings::KeyboardSettings
{
public:
    explicit KeyboardSettingsGroup (control::ControlCenter& controlCenter) : centre (controlCenter) {}

    std::unique_ptr<juce::Component> createComponent() override;
    bool isAvailable() const override { return findMapping() != nullptr; }

private:
    class Page;

    control::ControllerMappingBase* findMapping() const;

    control::ControlCenter& centre;
};

} // namespace marlowfen_program
