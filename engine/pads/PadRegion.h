#pragma once

#include "engine/pads/PadEnvelope.h"

namespace marlowfen_engine
{

/** The editable form of a pad's relative envelope: setters keep it valid, never shorter than the
    minimum length, and snap its length when the envelope asks for it. Message thread. */
class PadRegion
{
public:
    PadRegion() = default;
    explicit PadRegion (const PadEnvelope& envelopeToEdit) : envelope (envelopeToEdit) {}

    const PadEnvelope& getEnvelope() const noexcept { return envelope; }
    float getMinimumLength() const noexcept { return minimumLength; }
    /** Clamped to 0..1. */
    void setMinimumLength (float length) noexcept;

    /** The setters return false when the value had to be adjusted or the envelope corrected. */
    bool setAttack (float x);
    bool setDecay (float x);
    bool setSustain (float x);
    bool setRelease (float x);
    bool setStart (float x);
    bool setEnd (float x);

    /** Puts the envelope in order (converting back when reconvert is set and something was corrected)
        and stretches a region shorter than the minimum; true when nothing needed changing. */
    bool normalise (bool reconvert);
    /** The default relative envelope, keeping the snap flag. */
    void reset() noexcept;

    /** Snaps the candidate's length (from its end or from its start) to the power-of-two fraction of
        the clip nearest the region's, scaling its envelope; true when it changed anything. */
    bool snapLength (PadEnvelope& candidate, bool fromEnd);

private:
    bool setUnitValue (float& field, float x);
    float halveWhile (float h, bool (*tooLong) (const PadEnvelope&, float), const PadEnvelope& candidate) const;

    PadEnvelope envelope;
    float minimumLength = 0.01f;
};

} // namespace marlowfen_engine
