#include "base/vice/Blinker.h"

#include "base/vice/RefreshManager.h"

namespace vice
{

Blinker::Blinker (int periodMs) : Refreshable ("Blinker"), period (periodMs) {}

Blinker::~Blinker()
{
    stopTimer();
    const juce::ScopedLock sl (lock);

    for (int i = elements.size(); --i >= 0;)
        elements.getUnchecked (i)->blinker = nullptr;

    elements.clear();
}

void Blinker::addElement (BlinkingElement* element)
{
    if (element == nullptr)
        return;

    // An element blinks on one blinker only: the other would keep a pointer to it after its death.
    if (auto* previous = element->blinker.load(); previous != nullptr && previous != this)
        previous->removeElement (element);

    const juce::ScopedLock sl (lock);
    elements.add (element);
    element->blinker = this;

    if (! isTimerRunning() && ! elements.isEmpty())
    {
        phase = true;

        if (auto* manager = RefreshManager::getInstance())
            manager->requestRefresh (this);

        startTimer (period);
    }
}

void Blinker::removeElement (BlinkingElement* element)
{
    const juce::ScopedLock sl (lock);

    if (! elements.contains (element))
        return;

    elements.removeValue (element);
    element->blinker = nullptr;

    if (elements.isEmpty())
        stopTimer();
}

void Blinker::timerCallback()
{
    phase = ! phase.load();

    if (auto* manager = RefreshManager::getInstance())
        manager->requestRefresh (this);
}

void Blinker::refresh (double)
{
    const juce::ScopedLock sl (lock);
    const auto on = phase.load();

    // From the last to the first. An element may detach itself or others meanwhile: each is told only
    // while it is still attached, and once.
    const auto attached = elements;

    for (int i = attached.size(); --i >= 0;)
        if (auto* element = attached.getUnchecked (i); elements.contains (element))
            element->blink (on);
}

} // namespace vice
