#include "maquillage/layout/TimedRepainter.h"

#include "maquillage/layout/ComponentAdditionalBehaviour.h"

namespace maquillage
{

namespace timed_repainter
{
    /** The process-wide repainter that requestRepaint uses. It goes with the toolkit's other
        shut-down objects, before the message manager: its thread posts to the manager and must
        have ended by then. None is made again after that. */
    class Shared final : public TimedRepainter, private juce::DeletedAtShutdown
    {
    public:
        ~Shared() override { clearSingletonInstance(); }
        JUCE_DECLARE_SINGLETON (Shared, true)
    };

    JUCE_IMPLEMENT_SINGLETON (Shared)
} // namespace timed_repainter

void requestRepaint (ComponentAdditionalBehaviour* widget, bool forceDeferred)
{
    auto* component = dynamic_cast<juce::Component*> (widget);
    auto* repainter = component != nullptr ? timed_repainter::Shared::getInstance() : nullptr;

    if (repainter != nullptr)
        repainter->request (*component, forceDeferred);
}

void requestRepaint (juce::Component& widget, bool forceDeferred)
{
    if (auto* repainter = timed_repainter::Shared::getInstance())
        repainter->request (widget, forceDeferred);
}

TimedRepainter::TimedRepainter() : juce::Thread ("TimedRepainter")
{
}

TimedRepainter::~TimedRepainter()
{
    signalThreadShouldExit();
    notify();
    stopThread (-1);
    cancelPendingUpdate();
}

void TimedRepainter::request (juce::Component& component, bool forceDeferred)
{
    if (! forceDeferred && juce::MessageManager::existsAndIsCurrentThread())
    {
        repaintNow (component);
        return;
    }

    const juce::ScopedLock sl (lock);
    pendingSets[1 - current].insert_or_assign (&component, juce::Component::SafePointer<juce::Component> (&component));

    if (! isThreadRunning())
        startThread();
}

void TimedRepainter::run()
{
    // The request that started the thread opens the first period: collect for a whole one.
    wait (periodMs);
    auto t0 = juce::Time::getMillisecondCounter();

    while (! threadShouldExit())
    {
        if (! draining.load())
        {
            bool hasRequests = false;
            {
                // The set that collected requests becomes the one the message thread drains.
                const juce::ScopedLock sl (lock);
                current = 1 - current;
                hasRequests = ! pendingSets[current].empty();
            }

            if (hasRequests)
            {
                draining = true;
                triggerAsyncUpdate();
            }
        }

        const auto t1 = juce::Time::getMillisecondCounter();
        wait (juce::jmax ((int) (t0 + periodMs) - (int) t1, minimumWaitMs));
        t0 = t1;
    }
}

void TimedRepainter::handleAsyncUpdate()
{
    PendingSet batch;
    {
        const juce::ScopedLock sl (lock);
        batch.swap (pendingSets[current]);
    }

    for (auto& [address, component] : batch)
        if (auto* alive = component.getComponent())
            repaintNow (*alive);

    draining = false;
}

} // namespace maquillage
