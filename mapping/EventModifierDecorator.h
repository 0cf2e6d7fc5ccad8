#pragma once

#include "control/ModifierCondition.h"
#include "mapping/Event.h"

#include <memory>
#include <vector>

namespace control
{

/** Stamps incoming events with the modifier condition live when they arrive, so that entries which
    need held modifiers match. A release carries the condition of its press, even when the modifiers
    changed in between; the events that switch modifiers themselves are never stamped.
    Used by the one thread that feeds the device's graphs. */
class EventModifierDecorator
{
public:
    virtual ~EventModifierDecorator() = default;

    /** Whether a condition was applied to the event. */
    bool decorate (Event& event);

    void enable() noexcept  { enabled = true; }
    void disable() noexcept { enabled = false; }
    bool isEnabled() const noexcept { return enabled; }

    /** Keeps clones of the events that switch modifiers. */
    void setModifierEvents (const std::vector<std::unique_ptr<Event>>& events);

    void setLogicModifier (int channel, bool on) noexcept { live.setLogic (channel, on); }
    /** A selector value outside 0..7 is ignored: it would spill into the next channel's bits. */
    void setSelectorModifier (int channel, int selector) noexcept;

    const ModifierCondition& getLiveCondition() const noexcept { return live; }
    /** The presses waiting for their release. */
    size_t getHeldPressCount() const noexcept { return heldPresses.size(); }

protected:
    virtual bool canHoldCondition (const Event& event) const = 0;
    virtual bool isPress (const Event& event) const = 0;
    virtual bool isRelease (const Event& event) const = 0;
    virtual void applyCondition (Event& event, const ModifierCondition& condition) const = 0;

private:
    struct HeldPress
    {
        std::unique_ptr<Event> event;
        ModifierCondition condition;
    };

    bool enabled = true;
    std::vector<std::unique_ptr<Event>> modifierEvents;
    ModifierCondition live;
    std::vector<HeldPress> heldPresses;

    bool switchesModifiers (const Event& event) const;
    std::vector<HeldPress>::iterator findHeldPress (const Event& event);
    /** True when the release's press was held: the event then carries the press's condition. */
    bool releaseHeldPress (Event& event);
    void holdPress (const Event& event);
};

} // namespace control
