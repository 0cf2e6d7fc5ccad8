#pragma once

#include "mapping/chips/Converter.h"

namespace mapping
{

/** The negative normal range (tested first) onto -1..0, the positive one onto 0..1; 0 outside both
    and for a degenerate range. Each range needs its lower bound first. Reacts to "input" only. */
class NormalMapToPolar : public NormalToPolar
{
public:
    NormalMapToPolar()
    {
        addInput ("negativeNormalRange", negativeRange, "0 0.5");
        addInput ("positiveNormalRange", positiveRange, "0.5 1");
    }

    void process (ChipPin* changed) override
    {
        if (changed != input)
            return;

        const double v = input->get();
        const auto place = [v] (double a, double b) { return b == a ? 0.0 : (v - a) / (b - a); };

        if (negativeRange->get (0) <= v && v <= negativeRange->get (1))
            output->set (negativeRange->get (1) == negativeRange->get (0) ? 0.0 : place (negativeRange->get (0), negativeRange->get (1)) - 1.0);
        else if (positiveRange->get (0) <= v && v <= positiveRange->get (1))
            output->set (place (positiveRange->get (0), positiveRange->get (1)));
        else
            output->set (0.0);
    }

private:
    Double2Pin* const negativeRange = new Double2Pin (this);
    Double2Pin* const positiveRange = new Double2Pin (this);
};

} // namespace mapping
