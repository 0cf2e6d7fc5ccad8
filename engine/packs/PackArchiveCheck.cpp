/*
 * Adds up the sizes a zip declares for its entries, without unpacking one, and then holds the sums
 * against the bounds.
 */
#include "engine/packs/PackArchiveCheck.h"

#include "base/vice/ZipHandle.h"

#include <zip.h>

namespace marlowfen_engine
{

PackArchiveCheck PackArchiveCheck::inspect (const juce::File& file)
{
    PackArchiveCheck check;
    auto* archive = vice::zip_handle::open (file.getFullPathName(), ZIP_RDONLY, {});

    if (archive == nullptr)
        return check;

    check.opened = true;
    check.entries = zip_get_num_entries (archive, 0);

    // For a larger archive the rest need not be summed: its count alone already refuses it.
    for (juce::int64 i = 0; i < check.entries && i <= maxEntries; ++i)
    {
        zip_stat_t status;
        zip_stat_init (&status);

        if (zip_stat_index (archive, (zip_uint64_t) i, 0, &status) != 0)
        {
            // One unreadable entry refuses the whole archive, as the sums would be partial.
            check.opened = false;
            break;
        }

        // Sums saturate at the bound: they are only compared with it.
        check.totalBytes = (juce::int64) juce::jmin ((zip_uint64_t) maxTotalBytes + 1, (zip_uint64_t) check.totalBytes + status.size);
        check.compressedBytes = (juce::int64) juce::jmin ((zip_uint64_t) maxTotalBytes + 1,
                                                          (zip_uint64_t) check.compressedBytes + status.comp_size);
    }

    zip_discard (archive);
    return check;
}

bool PackArchiveCheck::isAcceptable() const noexcept
{
    // The allowance adds to the ratio: 1 MiB compressed may declare up to 16 + 50 = 66 MiB.
    return opened && entries >= 0 && entries <= maxEntries && totalBytes <= maxTotalBytes
        && totalBytes <= ratioAllowance + compressedBytes * maxRatio;
}

} // namespace marlowfen_engine
