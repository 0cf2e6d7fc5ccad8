#pragma once

#include "base/vice/MessageListener.h"
#include "control/Controlled.h"
#include "mapping/Chip.h"
#include "mapping/TriggerPin.h"
#include "mapping/learning/LearnableController.h"
#include "maquillage/layout/LayoutManagerListener.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace control
{
class ControlCenter;
}

namespace maquillage
{
class LayoutComponent;
class LayoutManager;
}

namespace mapping
{

class ControlLearningLayer;

/** The learn mode of the main window: while its layer is shown, the performer rests the mouse on a
    control of the skin and moves a controller (or presses a key) to map that control, without a
    mapping window. It offers two controls: "ShowControlLearningLayer" and the hidden output
    "PluggedControllerCount". The controllers to learn on are the computer keyboard and the MIDI
    devices that the MIDI layer lists; the MIDI set-up's change pin, connected to "changePin",
    makes it count them again. Escape during a run takes back what the run learnt.
    Message thread; the show control may be set from any thread (it is posted over). */
class ControlLearning : public maquillage::LayoutManagerListener,
                        public control::Controlled,
                        public Chip,
                        private juce::KeyListener,
                        private vice::MessageListener
{
public:
    using Controllers = std::function<std::vector<core::Ref<LearnableController>>()>;

    /** How the performer picks one of several controllers (chosen: its index, or -1 when the
        choice is dismissed), and is told that there is none. Tests give their own. */
    struct Prompts
    {
        std::function<void (const juce::StringArray& names, std::function<void (int chosen)> chosen)> chooseController;
        std::function<void()> tellNoDevice;
    };

    static Prompts defaultPrompts();

    /** Registers its controls (family "ControlLearning", 34, device 1) with the centre and listens
        to the layout manager, joining its skin when one is loaded. */
    ControlLearning (control::ControlCenter& centre, maquillage::LayoutManager& manager, Prompts prompts = defaultPrompts(),
                     std::function<juce::uint32()> clock = &juce::Time::getMillisecondCounter);
    ~ControlLearning() override;

    /** The computer keyboard, listed before the MIDI devices; null for none. */
    void setKeyboard (core::Ref<LearnableController> keyboard);
    /** The MIDI layer's devices; "VESK", the companion device, is never learnt on. */
    void setMidiControllers (Controllers provider);
    TriggerPin& getChangePin() const noexcept { return *changePin; }

    /** Any thread. Switching on chooses the controller first (none: the performer is told, and
        nothing changes); switching off ends a run in progress. */
    void setLayerShown (bool on);
    bool isLayerShown() { return shown; }
    int getPluggedControllerCount() { return pluggedCount; }

    /** From the layer: learn the command of the address (the skin's alias form too) on the chosen
        controller; an empty text ends the run in progress. */
    void learnTarget (const juce::String& addressText, const juce::String& mappingHint);
    /** Takes back what the run in progress learnt. */
    void undo();

    /** Reads an address in its text form or the skin's alias form; false for neither. */
    bool findAddress (const juce::String& text, control::ControlAddress& address) const;

    LearnableController* getSelectedController() const noexcept { return selected.get(); }
    bool isLearning() const noexcept { return running; }
    ControlLearningLayer& getLayer() const noexcept { return *layer; }
    control::ControlCenter& getControlCenter() const noexcept { return centre; }

    void process (ChipPin* changed) override;
    void layoutLoaded (maquillage::LayoutManager* manager) override;
    void layoutWillLoad (maquillage::LayoutManager* manager, maquillage::SkinSource* source) override;

    static constexpr int familyNumber = 34;

private:
    control::ControlCenter& centre;
    maquillage::LayoutManager& layoutManager;
    const Prompts prompts;
    std::unique_ptr<ControlLearningLayer> layer;
    TriggerPin* const changePin = new TriggerPin (this);
    control::ControlAddress showAddress, countAddress;
    core::Ref<LearnableController> keyboard;
    Controllers midiControllers;
    core::Ref<LearnableController> selected;
    std::optional<control::ControlAddress> target, lastLearned;
    juce::String hint;
    bool running = false;
    std::atomic<bool> shown { false };
    std::atomic<int> pluggedCount { 0 };

    std::vector<core::Ref<LearnableController>> pluggedControllers() const;
    void switchOn();
    void choose (const core::Ref<LearnableController>& controller);
    void showLayer (bool on);
    void recount();
    void startRun();
    void endRun();
    void runEnded();

    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void handleMessage (const vice::MessageListener::Message& message) override;
};

} // namespace mapping
