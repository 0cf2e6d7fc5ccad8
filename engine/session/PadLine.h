#pragma once

#include "control/Controlled.h"

#include <vector>

namespace marlowfen_engine
{

class DeviceMapper;
class Pad;

/** One row of the grid as a controllable: its command starts every pad of the row, or stops them
    when all already run. Message thread. */
class PadLine : public control::Controlled
{
public:
    static constexpr int family = 4, lineStateCommand = 2;

    PadLine (DeviceMapper* mapper, int lineIndex);

    void addPad (Pad* pad);
    int getLineIndex() const noexcept { return lineIndex; }
    /** Every pad outside hold-loop mode plays (with no change pending) or waits for its start. */
    bool isLineActive();
    /** Only a press acts: it toggles the pads that are not headed where the line is going. */
    void setLineState (bool on);

private:
    const int lineIndex;
    std::vector<Pad*> pads;

    static bool isHeadedForPlaying (const Pad& pad);
    /** Hold-loop pads and empty cells are left out of the line. */
    static bool takesPart (Pad& pad);
};

} // namespace marlowfen_engine
