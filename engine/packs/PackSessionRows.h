#pragma once

#include <juce_core/juce_core.h>

namespace samples
{
class Database;
}

namespace marlowfen_engine
{

/** Writes a new empty session of a pack: the session row, one column row per column with the
    default effect, and its pad grid (with the drumming grid when the product has one). */
struct PackSessionRows
{
    /** The session's id, or -1 when its row could not be written (nothing else is then written). */
    static juce::int64 add (samples::Database& database, juce::int64 packId, int columns, int rows, bool isDefault,
                            bool drumGrids);
};

} // namespace marlowfen_engine
