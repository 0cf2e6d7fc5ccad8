/*
 * Carries changes of controls and settings to the layout's components and to script handlers.
 * Control states that arrive on the message thread are delivered at once; those from other threads
 * wait in a queue under stateLock until processPendingStates takes them. Delivery first updates
 * the components found for the address, then queues its script handlers, merged per address so
 * that they meet the newest value. Setting changes pass through neither that queue nor the
 * merging.
 */
#include "control/ControlCenter.h"
#include "control/ControlDescription.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/ChangedStateThread.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "maquillage/scripting/GuiActionManagerMergedState.h"
#include "services/settings/SettingsManager.h"

namespace maquillage
{

void GuiActionManager::stateChanged (const control::ControlState& state)
{
    if (state.refreshTag != 0 || aliasTranslator.load() == nullptr)
        return;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        deliverState (state);
        return;
    }

    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr || messageManager->hasStopMessageBeenSent())
        return;

    // The lock covers the thread's creation as well as the queue: two producers arriving together
    // could otherwise each create a ChangedStateThread.
    std::lock_guard<std::mutex> guard (stateLock);
    const auto wasEmpty = pendingStates.empty();
    pendingStates.push_back (state);

    // The message thread takes the whole queue: the state that starts a batch wakes the thread,
    // the rest ride along.
    if (stateThread != nullptr)
    {
        if (wasEmpty)
            stateThread->notify();
    }
    else
    {
        stateThread = std::make_unique<ChangedStateThread> (*this);
        stateThread->startThread();
    }
}

void GuiActionManager::processPendingStates()
{
    // Producers go on queueing while the batch is delivered; batches keep arrival order because
    // only the message thread takes them.
    std::deque<control::ControlState> batch;
    {
        std::lock_guard<std::mutex> guard (stateLock);
        // The swap leaves pendingStates empty, so the next state queued finds wasEmpty true and
        // wakes the thread again.
        batch.swap (pendingStates);
    }

    for (auto& state : batch)
        deliverState (state);
}

// Message thread: addressTexts and mergedStates are used here without a lock. Components get the
// value even when no handler or script context exists.
void GuiActionManager::deliverState (const control::ControlState& state)
{
    if (layoutManager != nullptr)
    {
        for (auto* component : layoutManager->findComponentsForInputAddress (addressText (state.address)))
        {
            component->setControlValue (state.address, state.value);

            if (auto* slider = dynamic_cast<juce::Slider*> (component->getHostedComponent()))
                sliderChanged (slider, true, false);
        }
    }

    auto [first, last] = commandHandlers.equal_range (state.address);

    if (first == last)
        return;

    // Loaded again because the translator may have gone while the state was queued; the alias is
    // then empty.
    auto* translator = aliasTranslator.load();
    const auto alias = translator != nullptr ? translator->getAlias (state.address) : juce::String();
    auto callable = false;
    const auto arguments = stateArguments (alias, state.value, callable);

    // This must come before replace(), which marks the calls as queued: returning after it without
    // queueing them would leave the mark set, and later states would queue nothing.
    if (! callable || ! hasScriptContext())
        return;

    auto& merged = mergedStates[state.address];

    if (merged == nullptr)
        merged = std::make_shared<MergedState>();

    // With handlers A and B waiting on 0.2, a new 0.5 returns here and both get 0.5. If 0.7 comes
    // after A has run but before B, both are queued again, so B meets 0.7 twice.
    if (! merged->replace (arguments))
        return;

    deliveringStates = true;

    for (; first != last; ++first)
        queueStateHandler (first->second, merged);

    deliveringStates = false;
}

// Calls one handler with the present value, in the argument form a broadcast uses, but as a call
// of its own outside the merging.
void GuiActionManager::tellCurrentState (const control::ControlAddress& address, const juce::String& handler)
{
    auto* centre = control::ControlCenter::getInstance();
    auto* translator = aliasTranslator.load();
    control::ControlDescription description;
    control::ControlValue value;

    // As the broadcast does: only what the control centre would publish.
    if (centre == nullptr || translator == nullptr || ! centre->describeControl (address, description)
        || ! centre->getPublishedValue (description, value))
        return;

    auto callable = false;
    const auto arguments = stateArguments (translator->getAlias (address), value, callable);

    if (callable)
        callHandler (handler, arguments, "controlstateChanged");
}

// Converts each address to text once; the reference returned points into the cache, so it lasts
// only as long as the entry.
const juce::String& GuiActionManager::addressText (const control::ControlAddress& address)
{
    auto found = addressTexts.find (address);

    if (found == addressTexts.end())
        found = addressTexts.emplace (address, address.toString()).first;

    return found->second;
}

// A trigger yields the alias alone, the other supported kinds alias and value. For the rest
// callable becomes false and the empty array must not be sent.
juce::Array<juce::var> GuiActionManager::stateArguments (const juce::String& alias, const control::ControlValue& value,
                                                         bool& callable)
{
    using control::ControlValue;
    callable = true;

    switch (value.getKind())
    {
        case ControlValue::Normal:  return { alias, value.getNormal() };
        case ControlValue::Logic:   return { alias, value.getLogic() };
        case ControlValue::Integer: return { alias, value.getInteger() };
        case ControlValue::String:  return { alias, textOf (value) };
        // Real values reach scripts as text, as they always have.
        case ControlValue::Real:    return { alias, juce::String (value.getReal()) };
        case ControlValue::Trigger: return { alias };
        default: break;
    }

    callable = false;
    return {};
}

void GuiActionManager::settingChanged (settings::SettingsManager* manager, int id)
{
    auto* setting = manager != nullptr ? manager->getSetting (id) : nullptr;

    if (setting == nullptr)
        return;

    const auto key = setting->getKey();
    auto [first, last] = settingHandlers.equal_range (key);

    for (; first != last; ++first)
        tellSetting (*manager, id, key, first->second);
}

// Each change queues its own call: three changes of a setting with two handlers make six. A value
// that is not a bool, number or string calls nothing.
void GuiActionManager::tellSetting (settings::SettingsManager& manager, int id, const juce::String& key, const juce::String& handler)
{
    const auto value = manager.copyValue (id);
    juce::var scriptValue;

    if (value.isBool())
        scriptValue = value.getBool();
    else if (value.isInt())
        scriptValue = value.getInt();
    else if (value.isDouble())
        scriptValue = value.getDouble();
    else if (value.isString())
        scriptValue = value.getString();
    else
        return;

    callHandler (handler, { key, scriptValue }, "settingChanged");
}

} // namespace maquillage
