#pragma once

#include "engine/session/AutopilotModel.h"

namespace marlowfen_engine
{

/** "Lines": plays one row at a time, moving to the next row every advance, a little ahead of the
    boundary so that the new row starts on it. Of the loaded pads of the row it starts at most the
    maximum number, chosen at random; rows without media are skipped. */
class AutopilotModelLine : public AutopilotModel
{
public:
    explicit AutopilotModelLine (const juce::String& name = "Lines") : AutopilotModel (name) {}

    /** Also forgets the row played last: after a restart the due row starts again (every pad was
        stopped when the pattern was configured). */
    void reset() override;
    void step (double beatPosition) override;

    int getCurrentLine() const noexcept { return currentLine; }

protected:
    static constexpr int lineQuantizeIndex = 5;   // 2 beats
    double stepBeats = 16.0;

    /** The row due at beat y. */
    virtual int lineForPosition (double y);
    virtual int nextLine() const;
    /** Told when the pattern moves on to another row. */
    virtual void lineChanged (int /*from*/, int /*to*/) {}

    int currentLine = -1;

private:
    double phaseOffset = 0.0;
};

} // namespace marlowfen_engine
