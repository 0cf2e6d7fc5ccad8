#pragma once

namespace marlowfen_engine
{

class Pad;

/** Told by the session, on the message thread, of changes to its grid. */
class SessionListener
{
public:
    virtual ~SessionListener() = default;
    /** The pad at that 1-based cell changed its stored parameters or media. */
    virtual void padChanged (Pad* pad, int column1, int row1) = 0;
    virtual void gridSizeChanged (int columns, int rows) = 0;
};

} // namespace marlowfen_engine
