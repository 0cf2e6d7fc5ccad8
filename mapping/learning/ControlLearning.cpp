/*
 * Runs the learn mode: picks a plugged controller, shows the layer and learns the command the
 * layer reports. A run lasts as long as the layer is modal: startRun enters that state, endRun
 * asks to leave it, and runEnded, called back later on the message thread, cleans up and may start
 * the next run. The wanted command (target) and the one being learnt (lastLearned) are kept apart
 * so that runEnded can tell whether a new target is waiting.
 */
#include "mapping/learning/ControlLearning.h"

#include "control/AliasTranslator.h"
#include "control/ControlCenter.h"
#include "control/MethodControls.h"
#include "mapping/learning/ControlLearningLayer.h"
#include "maquillage/layout/LayoutManager.h"

namespace mapping
{

namespace control_learning
{
    /** The device name of the companion device, which is never learnt on. */
    const juce::String companionName ("VESK");

    void chooseInMenu (const juce::StringArray& names, std::function<void (int)> chosen)
    {
        juce::PopupMenu menu;

        for (int i = 0; i < names.size(); ++i)
            menu.addItem (i + 1, names[i]);

        // Item ids start at 1 since JUCE reports a dismissed menu as 0. Taking one off gives the
        // index, or -1 for no choice: the second name is item 2, index 1.
        menu.showMenuAsync (juce::PopupMenu::Options(), [chosen = std::move (chosen)] (int item) { chosen (item - 1); });
    }

    void tellNoDeviceInBox()
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, juce::translate ("No device detected"),
                                                juce::translate ("No device to learn from"));
    }
} // namespace control_learning

ControlLearning::Prompts ControlLearning::defaultPrompts()
{
    return { &control_learning::chooseInMenu, &control_learning::tellNoDeviceInBox };
}

ControlLearning::ControlLearning (control::ControlCenter& controlCenter, maquillage::LayoutManager& manager, Prompts choices,
                                  std::function<juce::uint32()> clock)
    : centre (controlCenter), layoutManager (manager), prompts (std::move (choices)),
      layer (std::make_unique<ControlLearningLayer> (*this, manager, std::move (clock)))
{
    using namespace control;
    addInput ("changePin", changePin, {});
    setFamily (FamilyIndex (familyNumber), DeviceIndex (1), "ControlLearning");
    showAddress = addControl (core::Owned<Control> (new LogicMethodValueControl<ControlLearning> (this, &ControlLearning::setLayerShown,
                                                                                               &ControlLearning::isLayerShown)),
                              ControlIndex (1), "ShowControlLearningLayer", "Show Control Learning Layer", ioInOut);
    countAddress = addControl (core::Owned<Control> (new IntegerMethodOutputControl<ControlLearning> (this, &ControlLearning::getPluggedControllerCount)),
                               ControlIndex (2), "PluggedControllerCount", "Plugged controller count", ioOut, true);
    centre.addControllable (*this);
    layoutManager.addListener (this);

    // A skin loaded before this object began to listen brings no layoutLoaded call, so it is
    // joined here.
    if (layoutManager.isSkinLoaded())
        layer->attachTo (layoutManager.getRootComponent());
}

ControlLearning::~ControlLearning()
{
    endRun();

    // JUCE delivers the end of a modal state asynchronously, and by then the layer is gone and the
    // callback does nothing. The controller is therefore told here that its run is over.
    if (running && selected != nullptr)
        selected->endLearning();

    layer->removeKeyListener (this);
    layer->attachTo (nullptr);
}

void ControlLearning::setKeyboard (core::Ref<LearnableController> keyboardController)
{
    keyboard = std::move (keyboardController);
    recount();
}

void ControlLearning::setMidiControllers (Controllers provider)
{
    midiControllers = std::move (provider);
    recount();
}

std::vector<core::Ref<LearnableController>> ControlLearning::pluggedControllers() const
{
    std::vector<core::Ref<LearnableController>> plugged;

    if (keyboard != nullptr && keyboard->isPlugged())
        plugged.push_back (keyboard);

    if (midiControllers)
        for (auto& controller : midiControllers())
            if (controller != nullptr && controller->getDeviceName() != control_learning::companionName && controller->isPlugged())
                plugged.push_back (controller);

    return plugged;
}

void ControlLearning::process (ChipPin* changed)
{
    if (changed == changePin)
        recount();
}

void ControlLearning::recount()
{
    const auto count = (int) pluggedControllers().size();

    // The exchange stores the new count and returns the old, so a state is posted on a change
    // alone: going from 2 to 3 posts 3, from 2 to 2 nothing.
    if (pluggedCount.exchange (count) != count)
        centre.postControlState (control::ControlState (countAddress, control::ControlValue::integer (count)));
}

void ControlLearning::setLayerShown (bool on)
{
    if (vice::MessageListener::isOffMessageThread())
    {
        vice::MessageListener::postMessage (this, new vice::MessageListener::Message (on ? 1 : 0, 0, 0, nullptr));
        return;
    }

    if (on)
        switchOn();
    else
        showLayer (false);
}

void ControlLearning::handleMessage (const vice::MessageListener::Message& message)
{
    setLayerShown (message.intParameter1 != 0);
    // Whatever was asked from another thread ends the run in progress and any open question.
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
}

void ControlLearning::switchOn()
{
    const auto plugged = pluggedControllers();
    selected = nullptr;

    if (plugged.empty())
    {
        prompts.tellNoDevice();
        return;
    }

    if (plugged.size() == 1)
    {
        choose (plugged.front());
        return;
    }

    juce::StringArray names;

    for (const auto& controller : plugged)
        names.add (controller->getDeviceName());

    // The layer lives as long as this object: a choice made after it went is dropped.
    juce::Component::SafePointer<juce::Component> alive (layer.get());
    // The list is captured by copy, so the index still fits the names offered even if a device has
    // come or gone since. A dismissed choice, -1, fails the range test and leaves the layer as it
    // was.
    prompts.chooseController (names, [this, alive, plugged] (int chosen) {
        if (alive != nullptr && juce::isPositiveAndBelow (chosen, (int) plugged.size()))
            choose (plugged[(size_t) chosen]);
    });
}

void ControlLearning::choose (const core::Ref<LearnableController>& controller)
{
    selected = controller;
    selected->makeEditable();
    showLayer (true);
}

// When hiding, the end of the run is reported later, in runEnded. The cleared target and the false
// shown flag keep it from starting another run then.
void ControlLearning::showLayer (bool on)
{
    if (! on)
    {
        endRun();
        target.reset();
        lastLearned.reset();
    }

    layer->setVisible (on);
    shown = on;
    centre.postControlState (control::ControlState (showAddress, control::ControlValue::logic (on)));
}

// An empty or unreadable address leaves no target, which ends the run in progress without a
// successor. During a run a new target has to wait: going from A to B stores B and ends the run of
// A, and runEnded then starts the one for B.
void ControlLearning::learnTarget (const juce::String& addressText, const juce::String& mappingHint)
{
    control::ControlAddress address;

    if (selected == nullptr || ! findAddress (addressText, address))
        target.reset();
    else
        target = address;

    hint = mappingHint;

    // A run in progress ends first; its end starts the run of the new target.
    if (running)
        endRun();
    else if (target.has_value() && target != lastLearned)
        startRun();

    layer->forceRefresh();
}

bool ControlLearning::findAddress (const juce::String& text, control::ControlAddress& address) const
{
    if (text.isEmpty())
        return false;

    auto* aliases = centre.getAliasTranslator();
    return address.parse (text) || (aliases != nullptr && aliases->findAddress (text, address));
}

// Needs a selected controller and a target; both callers check this first.
void ControlLearning::startRun()
{
    lastLearned = target;
    running = true;
    selected->beginLearning (*target, *layer, hint);
    // Added after the device's own key listener, so that Escape is seen before the keyboard learns it.
    layer->addKeyListener (this);
    juce::Component::SafePointer<juce::Component> alive (layer.get());
    layer->enterModalState (true, juce::ModalCallbackFunction::create ([this, alive] (int) {
        if (alive != nullptr)
            runEnded();
    }));
}

// The modal state is left later, so running stays true until runEnded. The layer counts as modal
// even with another modal component in front of it.
void ControlLearning::endRun()
{
    if (layer->isCurrentlyModal (false))
        layer->exitModalState (-1);
}

// Also reached when something else cancels the modal state. Target then still equals lastLearned,
// so no new run starts until the layer reports a target again.
void ControlLearning::runEnded()
{
    layer->removeKeyListener (this);
    running = false;

    if (selected != nullptr)
        selected->endLearning();

    if (shown && selected != nullptr && target.has_value() && target != lastLearned)
        startRun();
    else
        lastLearned.reset();   // coming back to the same control learns it again
}

void ControlLearning::undo()
{
    if (running && selected != nullptr)
        selected->undo();
}

bool ControlLearning::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Returning true keeps Escape from the key listeners added earlier; other keys return false
    // and go on to them.
    if (key != juce::KeyPress (juce::KeyPress::escapeKey))
        return false;

    undo();
    return true;
}

void ControlLearning::layoutLoaded (maquillage::LayoutManager*)
{
    layer->attachTo (layoutManager.getRootComponent());
}

// The layer must leave the old root before the load replaces it. Its visible flag and shown are
// untouched, so learn mode goes on over the new skin.
void ControlLearning::layoutWillLoad (maquillage::LayoutManager*, maquillage::SkinSource*)
{
    endRun();
    layer->attachTo (nullptr);
}

} // namespace mapping
