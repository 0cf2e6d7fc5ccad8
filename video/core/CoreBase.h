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

protected:
    // Never deleted through this interface.
    ~CoreBase() = default;
};

} // namespace video
