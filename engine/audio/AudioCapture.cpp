/*
 * Keeps a ring of atomic floats addressed by a running count of samples written, which push
 * advances and copyLatest counts back from.
 */
#include "engine/audio/AudioCapture.h"

#include <algorithm>

namespace marlowfen_engine
{

void AudioCapture::push (const float* samples, int count) noexcept
{
    if (samples == nullptr || count <= 0)
        return;
    // Only the newest samples of a long block can stay.
    const auto kept = std::min (count, capacity);
    samples += count - kept;
    // Relaxed is enough with a single pushing thread, since only push changes the count.
    const auto start = written.load (std::memory_order_relaxed);
    // With 4090 written, ten samples fill slots 4090 to 4095, then 0 to 3.
    for (int i = 0; i < kept; ++i)
        ring[(size_t) ((start + (std::uint64_t) i) % capacity)].store (samples[i], std::memory_order_relaxed);
    // Stored last: its release pairs with the acquire in copyLatest, so the samples counted are
    // visible there.
    written.store (start + (std::uint64_t) kept, std::memory_order_release);
}

int AudioCapture::copyLatest (float* out, int count) const noexcept
{
    if (out == nullptr || count <= 0)
        return 0;
    const auto end = written.load (std::memory_order_acquire);
    const auto copied = (int) std::min<std::uint64_t> ({ (std::uint64_t) count, (std::uint64_t) capacity, end });
    for (int i = 0; i < copied; ++i)
        out[i] = ring[(size_t) ((end - (std::uint64_t) copied + (std::uint64_t) i) % capacity)].load (std::memory_order_relaxed);
    return copied;
}

} // namespace marlowfen_engine
