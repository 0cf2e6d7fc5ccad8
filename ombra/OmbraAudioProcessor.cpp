/*
 * Keeps a processor's parameter table and its listener slots, both fixed in size and held in
 * atomics where threads meet. Changes funnel through the two-argument setParameter, which stores
 * and broadcasts; the notifying route then calls the listeners directly on the same thread.
 * Indices must come from addParameter, as only the three-argument setter checks them.
 */
#include "ombra/OmbraAudioProcessor.h"

#include <cmath>

namespace ombra
{

OmbraAudioProcessor::OmbraAudioProcessor (const juce::String& processorName, int inputs, int outputs)
    : name (processorName), numInputs (inputs), numOutputs (outputs)
{
}

OmbraAudioProcessor::~OmbraAudioProcessor() = default;

juce::String OmbraAudioProcessor::getInputChannelName (int index) const { return "IN" + juce::String (index); }
juce::String OmbraAudioProcessor::getOutputChannelName (int index) const { return "OUT" + juce::String (index); }

const juce::String& OmbraAudioProcessor::getParameterName (int index) const
{
    return parameters[(size_t) index].name;
}

float OmbraAudioProcessor::getParameterDefaultValue (int index) const
{
    return parameters[(size_t) index].defaultValue;
}

float OmbraAudioProcessor::getParameter (int index) const noexcept
{
    // Relaxed order is enough because each value stands alone and publishes no other data.
    return parameters[(size_t) index].value.load (std::memory_order_relaxed);
}

juce::String OmbraAudioProcessor::getParameterText (int index) const
{
    return juce::String (getParameter (index));
}

void OmbraAudioProcessor::setParameter (int index, float value) noexcept
{
    auto& stored = parameters[(size_t) index].value;
    const auto old = stored.load (std::memory_order_relaxed);
    if (old == value)   // false when either is NaN
        return;

    stored.store (value, std::memory_order_relaxed);
    sendChangeMessage();
}

void OmbraAudioProcessor::setParameter (int index, float value, bool notify)
{
    if (! isParameterIndex (index))
        return;
    if (notify)
        setParameterNotifyingHost (index, value);
    else
        setParameter (index, value);
}

void OmbraAudioProcessor::setParameterNotifyingHost (int index, float value)
{
    setParameter (index, value);
    // Listeners are called even when the value was already stored and no change message went out.
    notifyParameterListeners (index);
}

void OmbraAudioProcessor::notifyParameterListeners (int index)
{
    const auto value = getParameter (index);
    for (auto& slot : listeners)
        if (auto* listener = slot.load (std::memory_order_acquire))
            listener->audioProcessorParameterChanged (this, index, value);
}

void OmbraAudioProcessor::addListener (Listener* listener)
{
    // The whole table is searched before a slot is taken. With slots {empty, L}, taking the first
    // empty one at once would register L twice and call it twice per change.
    for (auto& slot : listeners)
        if (slot.load() == listener)
            return;

    for (auto& slot : listeners)
    {
        // A failed exchange overwrites this with the slot's content, so it starts as null again
        // for each slot.
        Listener* empty = nullptr;
        if (slot.compare_exchange_strong (empty, listener))
            return;
    }
    jassertfalse;   // more listeners than any processor of the engine has
}

void OmbraAudioProcessor::removeListener (Listener* listener)
{
    for (auto& slot : listeners)
    {
        // Reset for each slot for the same reason; slots holding another listener stay as they
        // are.
        auto* expected = listener;
        slot.compare_exchange_strong (expected, nullptr);
    }
}

int OmbraAudioProcessor::addParameter (const juce::String& parameterName, float defaultValue)
{
    jassert (numParameters < maxParameters);
    auto& p = parameters[(size_t) numParameters];
    p.name = parameterName;
    p.defaultValue = defaultValue;
    // The initial value is stored directly, so construction sends no change message.
    p.value.store (defaultValue);
    return numParameters++;
}

} // namespace ombra
