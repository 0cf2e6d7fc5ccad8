#pragma once

namespace video
{

class ControlMessage;

/** Applies render commands on the render thread. */
class CommandHandler
{
public:
    virtual ~CommandHandler() = default;

    /** Returns true when the command changed the picture. A command the handler does not know
        (or whose target or arguments it refuses) returns false and changes nothing. */
    virtual bool handleMessage (const ControlMessage& message) = 0;
};

} // namespace video
