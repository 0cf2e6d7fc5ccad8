/*
 * Keeps an editor tab for each mapping of the set-up except the companion device's, and builds
 * them anew when the set-up's change trigger reaches changePin. A mapping's event pin leads to
 * pinChanged, which finds the tab belonging to that pin and blinks it. The list of heard mappings
 * records where this page is registered as a listener, so it has to change together with the tabs.
 * The name of the current tab outlives the page in a static string.
 */
#include "midi/editors/MidiSetupComponent.h"

#include "control/ControlCenter.h"
#include "midi/setup/MidiSetup.h"

namespace midi
{

namespace setup_page
{
const juce::Colour pluggedColour (237, 237, 237), unpluggedColour (200, 200, 200), blinkColour (0, 128, 0);
const juce::String companionDevice ("VESK");
} // namespace setup_page

juce::String& MidiSetupComponent::rememberedTabName()
{
    // Returned by reference, so that the destructor can write the name the next constructor reads.
    static juce::String name;
    return name;
}

MidiSetupComponent::MidiSetupComponent (MidiSetup& midiSetup, control::ControlCenter& centre)
    : vice::ExtendableTabbedComponent<MidiControllerMappingEditor> (juce::TabbedButtonBar::TabsAtTop), setup (midiSetup)
{
    addInput ("changePin", changePin, {});
    auto& tabs = getTabbedComponent();
    tabs.setOutline (0);
    tabs.setColour (juce::TabbedComponent::outlineColourId, juce::Colours::transparentBlack);
    setup.getChangeTrigger().connect (changePin);
    centre.enableTakeOver();
    // The link must exist before the first rebuild, which sets its visibility. Called from the
    // constructor, this runs this class's version even where a derived class overrides it.
    updateHyperlink();
    rebuildTabs (true);

    // Overrides the choice of the first plugged device made by rebuildTabs. If no tab has the
    // remembered name, that earlier choice stands.
    const auto remembered = rememberedTabName();

    for (int i = 0; remembered.isNotEmpty() && i < getNumTabs(); ++i)
    {
        if (tabs.getTabNames()[i] == remembered)
        {
            tabs.setCurrentTabIndex (i, true);
            break;
        }
    }

    getRemoveButton().setTooltip ("Remove this disconnected MIDI device.");
}

MidiSetupComponent::~MidiSetupComponent()
{
    // Read before the tabs are removed, as there is no current tab afterwards.
    rememberedTabName() = getTabbedComponent().getCurrentTabName();
    // Cut off before the teardown, so that a change of the set-up cannot start a rebuild through
    // this pin.
    setup.getChangeTrigger().disconnect (changePin);
    // Released while the tabbed component they were given still exists.
    blinkers.clear();
    stopHearing();
    hyperlink = nullptr;
    removeAllTabs (false);
}

void MidiSetupComponent::process (mapping::ChipPin* changed)
{
    if (changed == changePin)
        rebuildTabs (false);
}

void MidiSetupComponent::stopHearing()
{
    for (auto& mapping : heard)
        mapping->getEventOutputPin().removeListener (this);

    heard.clear();
}

void MidiSetupComponent::rebuildTabs (bool selectFirstPlugged)
{
    removeAllTabs (false);
    stopHearing();
    auto selected = false;

    for (int i = 0; i < setup.getNumMappings(); ++i)
    {
        const auto mapping = setup.getMapping (i);

        if (mapping == nullptr || mapping->getInputDeviceNamePin().get() == setup_page::companionDevice)
            continue;

        auto* tab = new MidiControllerMappingEditor();
        tab->edit (mapping);
        TabDescription description;
        description.content = tab;
        description.deleteAtTabRemoval = true;
        description.colour = mapping->isPlugged() ? setup_page::pluggedColour : setup_page::unpluggedColour;
        // Registration and list entry are made together, because stopHearing unregisters only from
        // the mappings listed.
        mapping->getEventOutputPin().addListener (this);
        heard.push_back (mapping);
        addTab (description, false);

        if (selectFirstPlugged && ! selected && mapping->isPlugged())
        {
            // The tab's index can differ from i, as skipped mappings get no tab: if mapping 0 is
            // skipped, mapping 1 sits in tab 0.
            getTabbedComponent().setCurrentTabIndex (getNumTabs() - 1, true);
            selected = true;
        }
    }

    if (hyperlink != nullptr)
        hyperlink->setVisible (getNumTabs() == 0);

    repaint();
}

void MidiSetupComponent::pinChanged (mapping::ChipPin* pin)
{
    // The pin tells which mapping sent the event, but a blinker needs the tab's index, so the tabs
    // are searched for it.
    for (int i = 0; i < getNumTabs(); ++i)
        if (auto* tab = getTabContent (i); tab != nullptr && tab->getMapping() != nullptr && &tab->getMapping()->getEventOutputPin() == pin)
            getTabBlinker (i).blink();
}

MidiSetupTabBlinker& MidiSetupComponent::getTabBlinker (int index)
{
    // Blinkers are made on demand and without gaps: asking for index 2 when there are none makes
    // 0, 1 and 2, each given the list's size before it joins as its tab index. They stay through a
    // rebuild and are cleared only in the destructor.
    while ((int) blinkers.size() <= index)
        blinkers.push_back (std::make_unique<MidiSetupTabBlinker> (getTabbedComponent(), (int) blinkers.size(), setup_page::blinkColour,
                                                                   setup_page::pluggedColour));

    return *blinkers[(size_t) index];
}

void MidiSetupComponent::getTabName (int index, juce::String& name)
{
    const auto* tab = getTabContent (index);
    name = tab != nullptr && tab->getMapping() != nullptr ? tab->getMapping()->getInputDeviceNamePin().get() : juce::String();
}

void MidiSetupComponent::currentTabChanged (int index, const juce::String&)
{
    getAddButton().setEnabled (false);
    getAddButton().setVisible (false);
    auto* tab = getTabContent (index);
    getRemoveButton().setVisible (tab != nullptr);
    // Only a disconnected device can be removed; for a plugged one the button stays visible but
    // disabled.
    getRemoveButton().setEnabled (tab != nullptr && tab->getMapping() != nullptr && ! tab->getMapping()->isPlugged());
}

void MidiSetupComponent::tabRemoved (MidiControllerMappingEditor* tab)
{
    if (tab == nullptr || tab->getMapping() == nullptr)
        return;

    // Fetched once at the start, because the tab must not be used after setup.removeMapping has
    // rebuilt the tabs.
    const auto mapping = tab->getMapping();
    // Unregistered and unlisted before the removal, so that stopHearing, run by the rebuild, does
    // not meet this mapping again.
    mapping->getEventOutputPin().removeListener (this);
    std::erase (heard, mapping);
    // The set-up's change rebuilds the tabs before this returns.
    setup.removeMapping (mapping);

    if (hyperlink != nullptr)
        hyperlink->setVisible (getNumTabs() == 0);
}

void MidiSetupComponent::setHyperlink (const juce::String& text, const juce::URL& address)
{
    hyperlinkText = text;
    hyperlinkAddress = address;
    updateHyperlink();
}

void MidiSetupComponent::updateHyperlink()
{
    juce::Rectangle<int> bounds;
    auto visible = false;

    // The new link takes over the old one's visibility; the first one starts hidden, until
    // rebuildTabs finds no tabs.
    if (hyperlink != nullptr)
    {
        bounds = hyperlink->getBounds();
        visible = hyperlink->isVisible();
        removeChildComponent (hyperlink.get());
    }

    hyperlink = std::make_unique<juce::HyperlinkButton> (juce::translate (hyperlinkText), hyperlinkAddress);
    hyperlink->changeWidthToFitText();
    addChildComponent (*hyperlink);
    hyperlink->setBounds (bounds);
    hyperlink->setVisible (visible);
    // The text may have another width now, so the bounds carried over are worked out afresh.
    placeHyperlink();
}

void MidiSetupComponent::placeHyperlink()
{
    if (hyperlink == nullptr)
        return;

    const auto width = juce::Font (14.0f).getStringWidth (hyperlink->getButtonText()) + 6;
    // Centred below the two lines drawn by paint, which end 40 pixels under the middle. A text 94
    // wide gives a width of 100, and on a page 400 wide the link starts at 150.
    hyperlink->setBounds (getWidth() / 2 - width / 2, getHeight() / 2 + 45, width, 20);
}

void MidiSetupComponent::paint (juce::Graphics& g)
{
    if (getNumTabs() > 0)
        return;

    g.drawText (juce::translate ("No MIDI device available"), 0, getHeight() / 2, getWidth(), 20, juce::Justification::centred, false);
    g.drawText (juce::translate ("Please connect your MIDI device"), 0, getHeight() / 2 + 20, getWidth(), 20, juce::Justification::centred, false);
}

void MidiSetupComponent::resized()
{
    placeHyperlink();
    vice::ExtendableTabbedComponent<MidiControllerMappingEditor>::resized();
}

} // namespace midi
