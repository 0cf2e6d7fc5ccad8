#pragma once

#include "engine/session/AutopilotModelLine.h"

namespace marlowfen_engine
{

/** "Bounce Lines": the rows of "Lines" run down the grid and back up (0, 1, 2, 3, 2, 1, 0, ...), each
    new row led in by half the smallest quantisation of the row coming next. */
class AutopilotModelLineBounce : public AutopilotModelLine
{
public:
    explicit AutopilotModelLineBounce (const juce::String& name = "Bounce Lines") : AutopilotModelLine (name) {}

    void reset() override { AutopilotModelLine::reset(); goingDown = true; }

protected:
    int lineForPosition (double y) override;
    int nextLine() const override;
    void lineChanged (int from, int to) override;

private:
    bool goingDown = true;
};

} // namespace marlowfen_engine
