#pragma once

#include <juce_core/juce_core.h>

namespace marlowfen_engine
{

/** What a pack archive declares before any of it is unpacked, and whether that is within what a pack
    may hold: archives from outside may declare a flood of entries, sizes far beyond the disk, or
    compress a great deal into little (a zip bomb). The declared sizes may lie; the extraction holds
    each entry to its declared size, so bounding the declarations bounds what is written. Any thread. */
struct PackArchiveCheck
{
    static constexpr juce::int64 maxEntries = 10000;
    static constexpr juce::int64 maxTotalBytes = (juce::int64) 8 << 30;
    /** Audio, video and pictures barely compress: far more than this is no pack. */
    static constexpr juce::int64 maxRatio = 50;
    /** Small text entries may compress well: the ratio counts only past this much. */
    static constexpr juce::int64 ratioAllowance = 16 * 1024 * 1024;

    juce::int64 entries = 0, totalBytes = 0, compressedBytes = 0;
    bool opened = false;

    /** Reads the archive's directory. */
    static PackArchiveCheck inspect (const juce::File& archive);
    /** Opened and within every bound. */
    bool isAcceptable() const noexcept;
};

} // namespace marlowfen_engine
