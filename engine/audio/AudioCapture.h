#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace marlowfen_engine
{

/** The latest samples of one channel of the output, for readers on other threads (the picture
    draws waveforms and spectra of it). The audio thread writes each block without waiting or
    allocating; a reader copies the newest samples whenever it likes and may get the ends of two
    blocks, which a picture tolerates, but never memory being freed. */
class AudioCapture
{
public:
    static constexpr int capacity = 4096;

    /** Called on the audio thread. */
    void push (const float* samples, int count) noexcept;

    /** Any thread: the newest min (count, capacity, samples pushed) samples, oldest first, at
        the start of out; answers how many. */
    int copyLatest (float* out, int count) const noexcept;

private:
    std::array<std::atomic<float>, capacity> ring {};
    std::atomic<std::uint64_t> written { 0 };
};

} // namespace marlowfen_engine
