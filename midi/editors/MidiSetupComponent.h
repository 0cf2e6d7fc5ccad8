#pragma once

#include "mapping/Chip.h"
#include "mapping/ChipPinListener.h"
#include "mapping/TriggerPin.h"
#include "midi/editors/ExtendableTabbedComponent.h"
#include "midi/editors/MidiControllerMappingEditor.h"
#include "midi/editors/MidiSetupTabBlinker.h"

#include <memory>
#include <vector>

namespace midi
{

class MidiSetup;

/** The MIDI page of the settings: a tab per device the MIDI set-up knows (the companion device
    aside), light while the device is plugged and darker when not, flashing green while it sends
    events. A disconnected device's tab can be removed, which forgets its mapping. Without devices the
    page says so and shows a link. The tabs are rebuilt whenever a device comes or goes; the tab last
    looked at is chosen again when the page is opened anew. Message thread. */
class MidiSetupComponent : public mapping::Chip,
                           public vice::ExtendableTabbedComponent<MidiControllerMappingEditor>,
                           private mapping::ChipPinListener
{
public:
    MidiSetupComponent (MidiSetup& setup, control::ControlCenter& centre);
    ~MidiSetupComponent() override;

    void setHyperlink (const juce::String& text, const juce::URL& address);
    virtual void updateHyperlink();
    juce::HyperlinkButton* getHyperlink() const noexcept { return hyperlink.get(); }

    void process (mapping::ChipPin* changed) override;
    MidiSetupTabBlinker& getTabBlinker (int index);

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    void getTabName (int index, juce::String& name) override;
    void currentTabChanged (int index, const juce::String& name) override;
    void tabRemoved (MidiControllerMappingEditor* tab) override;

private:
    MidiSetup& setup;
    mapping::TriggerPin* const changePin = new mapping::TriggerPin (this);
    std::vector<std::unique_ptr<MidiSetupTabBlinker>> blinkers;
    juce::String hyperlinkText;
    juce::URL hyperlinkAddress;
    std::unique_ptr<juce::HyperlinkButton> hyperlink;
    std::vector<core::Ref<MidiControllerMapping>> heard;

    void rebuildTabs (bool selectFirstPlugged);
    void stopHearing();
    void pinChanged (mapping::ChipPin* pin) override;
    void placeHyperlink();

    /** The tab current when the last page closed, for as long as the program runs. */
    static juce::String& rememberedTabName();
};

} // namespace midi
