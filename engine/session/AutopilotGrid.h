#pragma once

namespace marlowfen_engine
{

/** What the autopilot sees of the session's main grid and asks of its pads. The session implements
    it; the queries are answered from the pads' atomic states, so the audio thread may ask them. */
class AutopilotGrid
{
public:
    virtual ~AutopilotGrid() = default;

    /** N: the most columns and rows a grid can have. Any thread. */
    virtual int getGridSize() const = 0;
    /** The session's columns and rows now. Any thread. */
    virtual int getColumnCount() const = 0;
    virtual int getRowCount() const = 0;
    /** Any thread. */
    virtual bool hasPad (int column, int row) const = 0;
    virtual bool holdsMedia (int column, int row) const = 0;
    /** Index 0 .. 9 into the quantize lengths (9: none). Any thread. */
    virtual int getQuantizeIndex (int column, int row) const = 0;
    /** 0 loop, 1 one-shot, 2 hold-loop, 3 one-shot retrigger. Any thread. */
    virtual int getPlayMode (int column, int row) const = 0;
    /** A quantised play (or stop) request of the pad, as a press makes it. Message thread. */
    virtual void requestFromAutopilot (int column, int row, bool play, int quantizeIndex) = 0;
};

} // namespace marlowfen_engine
