#pragma once

#include <atomic>

namespace vice
{

class Blinker;

/** Something that blinks in step with the other elements of its Blinker. A derived class that can be
    destroyed while attached calls stopBlinking in its own destructor, before its blink goes away. */
class BlinkingElement
{
public:
    BlinkingElement() = default;
    virtual ~BlinkingElement();

    /** Called on the message thread, with the blinker's lock held, whenever the phase changes. */
    virtual void blink (bool on) = 0;

    /** Any thread. Detaches the element from its blinker, if any. */
    virtual void stopBlinking();

    /** The blinker's phase; false without a blinker. */
    bool isBlinkOn() const noexcept;

    Blinker* getBlinker() const noexcept { return blinker.load(); }

private:
    friend class Blinker;

    std::atomic<Blinker*> blinker { nullptr };

    BlinkingElement (const BlinkingElement&) = delete;
    BlinkingElement& operator= (const BlinkingElement&) = delete;
};

} // namespace vice
