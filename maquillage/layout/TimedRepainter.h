#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <map>
#include <type_traits>

namespace maquillage
{

class ComponentAdditionalBehaviour;

/** Asks for a repaint of a skin widget from any thread. On the message thread (unless deferral is
    forced) the widget repaints at once; from other threads requests are collected and delivered in
    batches, at most about 30 a second. */
void requestRepaint (ComponentAdditionalBehaviour* widget, bool forceDeferred = false);

/** The same for a widget's own component. */
void requestRepaint (juce::Component& widget, bool forceDeferred = false);

/** A widget that is a component repaints as that component, chosen where its type is known: a
    widget hosted by a fake layout component shares its object with a second component, and the
    run-time cast from the behaviour could not tell the two apart (it would find none). */
template <typename Widget, std::enable_if_t<std::is_base_of_v<juce::Component, Widget>, int> = 0>
void requestRepaint (Widget* widget, bool forceDeferred = false)
{
    if (widget != nullptr)
        requestRepaint (static_cast<juce::Component&> (*widget), forceDeferred);
}

/** Collects repaint requests made away from the message thread and delivers them on it in batches
    of one period (33 ms); a component asked for many times within a period repaints once, and one
    that dies before its batch is delivered is skipped. */
class TimedRepainter : private juce::Thread, private juce::AsyncUpdater
{
public:
    static constexpr int periodMs = 33;
    static constexpr int minimumWaitMs = 2;

    TimedRepainter();
    ~TimedRepainter() override;

    /** Any thread. The component must be alive during the call. A component shared with other
        threads should already have its weak reference (a SafePointer made on the message thread,
        as the widget factory does). */
    void request (juce::Component& component, bool forceDeferred);

    /** Whether the batching thread runs (it starts with the first deferred request). Any thread. */
    bool isRunning() const { return isThreadRunning(); }

protected:
    /** Delivers one repaint; message thread. */
    virtual void repaintNow (juce::Component& component) { component.repaint(); }

private:
    /** Keyed by address only to collapse requests; the address is never dereferenced. */
    using PendingSet = std::map<const juce::Component*, juce::Component::SafePointer<juce::Component>>;

    void run() override;
    void handleAsyncUpdate() override;

    PendingSet pendingSets[2];
    int current = 0;
    juce::CriticalSection lock;
    std::atomic<bool> draining { false };
};

} // namespace maquillage
