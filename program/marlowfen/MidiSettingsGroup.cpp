/*
 * Builds the MIDI preferences page, a velocity switch above the device list, from the settings and
 * the running MIDI set-up. The set-up is asked for each time a page is created, so the group
 * itself can exist before there is one.
 */
#include "program/marlowfen/MidiSettingsGroup.h"

#include "midi/editors/MidiSetupComponent.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "services/settings/SettingsManager.h"

namespace marlowfen_program
{

/** The velocity switch on the top row, the devices below. */
class MidiSettingsGroup::Page : public juce::Component
{
public:
    Page (std::unique_ptr<juce::Component> velocityEditor, midi::MidiSetup& setup, control::ControlCenter& centre, const juce::URL& link)
        : velocity (std::move (velocityEditor)), devices (setup, centre)
    {
        velocityLabel.setName ("enableVelocity");
        devices.setName ("midiSetup");
        devices.setHyperlink (juce::translate ("Check the list of compatible devices on our web site"), link);
        addAndMakeVisible (velocityLabel);

        // The page works without a velocity editor: the label and the devices keep their places.
        if (velocity != nullptr)
            addAndMakeVisible (*velocity);

        addAndMakeVisible (devices);
        // Setting the size runs resized(), so it comes after the children are in place.
        setSize (760, 480);
    }

    void resized() override
    {
        const auto width = getWidth();
        // At the initial 760 by 480 the label is 370 wide, the switch spans x 720 to 750, and the
        // devices get the lower 420. The lower limit of 0 keeps sizes from going negative in a
        // tiny window.
        velocityLabel.setBounds (10, 10, juce::jmax (0, (width - 20) / 2), 40);

        if (velocity != nullptr)
            velocity->setBounds (width - 40, 15, 30, 30);

        devices.setBounds (0, 60, width, juce::jmax (0, getHeight() - 60));
    }

private:
    juce::Label velocityLabel { {}, juce::translate ("Enable Velocity") };
    std::unique_ptr<juce::Component> velocity;
    midi::MidiSetupComponent devices;
};

MidiSettingsGroup::MidiSettingsGroup (settings::SettingsManager& manager, control::ControlCenter& controlCentre,
                                      std::function<midi::MidiSetup*()> setup, const juce::URL& page)
    : settings (manager), centre (controlCentre), midiSetup (std::move (setup)), compatibilityPage (page)
{
}

std::unique_ptr<juce::Component> MidiSettingsGroup::createComponent()
{
    auto* setup = midiSetup();

    // Without a set-up there is no page, so callers must expect null.
    if (setup == nullptr)
        return nullptr;

    return std::make_unique<Page> (settings.createEditorComponent (marlowfen_engine::MarlowfenSettingsProvider::midiVelocityEnabled), *setup,
                                   centre, compatibilityPage);
}

} // namespace marlowfen_program
