#pragma once

namespace juce
{
class ComponentPeer;
}

namespace video
{

class ControlMessage;

/** What the render tree and the data providers see of the render thread's owner. */
class CoreBase
{
public:
    virtual void setHostPeer (juce::ComponentPeer* peer) = 0;
    virtual juce::ComponentPeer* getHostPeer() const = 0;

    /** Any thread, the render thread included: queues a copy of the command. */
    virtual void post (const ControlMessage& message) = 0;

    /** The audio thread's post: no allocation, lock or wake-up; the command runs at the next
        pass. False when it was dropped (too many waiting, or it carries a completion). One
        audio thread at a time. */
    virtual bool postFromAudioThread (const ControlMessage& message) = 0;

protected:
    // Never deleted through this interface.
    ~CoreBase() = default;
};

} // namespace video
