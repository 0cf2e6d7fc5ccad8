#pragma once

namespace video
{

/** What the render thread reads of the session's sound. Called on the render thread only; an
    implementation reads the audio side's fields without locks and allocates nothing. Index -1
    (or 0 for levels) is the master, others a column or group. */
class SyncAudio
{
public:
    /** 0 the master output, n >= 1 column n - 1; 0 for a column that does not exist. */
    virtual float getLevel (int index) = 0;

    /** Writes up to count spectrum values smoothed by smoothing; answers the spectrum's full size
        (0 when there is no such group). */
    virtual int getSpectrum (int index, float* out, int count, float smoothing) = 0;

    /** Copies up to count of the latest samples, zero-filling the rest; answers how many were copied. */
    virtual int getWaveform (int index, float* out, int count) = 0;

    virtual void setAnalysisSwitch1 (int index, bool on) = 0;
    virtual void setAnalysisSwitch2 (int index, bool on) = 0;

protected:
    ~SyncAudio() = default;
};

} // namespace video
