#pragma once

#include "maquillage/layout/LayoutComponentStyle.h"

namespace maquillage
{

/** The angles of a knob, in radians clockwise from twelve o'clock: where its value arc starts
    (origin) and where its range starts and ends. Styles give them in half turns. */
struct RotaryAngles
{
    static constexpr float pi = 3.1415927f;

    float origin = 1.2f * pi;
    float start = 1.2f * pi;
    float end = 2.8f * pi;

    /** The angle of a proportion 0..1 of the range. */
    float at (double proportion) const noexcept { return start + (end - start) * (float) proportion; }

    /** Makes the value arc start at that proportion of the range (0.5: a two-sided arc). */
    void startArcAt (double proportion) noexcept
    {
        if (std::isfinite (proportion))
            origin = at (proportion);
    }

    /** Takes the angles the style sets; a value that is not a finite number is left out. */
    void applyStyle (const LayoutComponentStyle& style)
    {
        const auto read = [] (const LayoutFloat& halfTurns, float& angle)
        {
            if (halfTurns.isSet() && std::isfinite (halfTurns.getValue()))
                angle = halfTurns.getValue() * pi;
        };

        read (style.buttonAngleOrigin, origin);
        read (style.buttonAngleStart, start);
        read (style.buttonAngleEnd, end);
    }
};

} // namespace maquillage
