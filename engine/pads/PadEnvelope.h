#pragma once

namespace marlowfen_engine
{

/** Which part of a clip a pad plays and how its level is shaped. In the relative form the values are
    proportions of the clip (0..1) and attack, decay and release are durations; in the absolute form
    they are positions and levels, attack, decay and release holding attackEnd, decayEnd and
    releaseStart. A value type, copied whole. */
struct PadEnvelope
{
    bool relative = true;
    float start = 0.0f, end = 1.0f;
    float attack = 0.0f, decay = 0.5f;
    float sustain = 1.0f;
    float release = 0.0f;
    /** Editing snaps the region's length to 1, 1/2, 1/4 ... of the clip, scaling the envelope with it. */
    bool snapLength = true;

    /** The default envelope, in the given form. */
    explicit PadEnvelope (bool isRelative = true) noexcept : relative (isRelative) {}
    /** A relative envelope that snaps. */
    PadEnvelope (float start, float end, float attack, float decay, float sustain, float release) noexcept;

    /** Compares the form and the six values, not the snap flag. */
    bool operator== (const PadEnvelope& other) const noexcept;
    bool operator!= (const PadEnvelope& other) const noexcept { return ! operator== (other); }
    /** Copies the whole envelope when it differs; true when it did. */
    bool assignIfDifferent (const PadEnvelope& other) noexcept;

    float getLength() const noexcept { return end - start; }

    PadEnvelope toAbsolute (float lengthScale, float levelScale = 1.0f) const noexcept;
    /** Sets this relative envelope from an absolute one, repairing that first when asked. */
    void fromAbsolute (PadEnvelope absolute, float lengthScale, float levelScale, bool repairFirst) noexcept;
    bool isValid() const noexcept;

    /** Corrects an absolute envelope into order start <= attackEnd <= decayEnd <= releaseStart <= end;
        true when nothing needed correcting. */
    static bool repairAbsolute (PadEnvelope& absolute) noexcept;
};

} // namespace marlowfen_engine
