#pragma once

#include "engine/packs/ImportContext.h"

#include <functional>

namespace marlowfen_engine
{

/** Exports a pack, or every pack of a product id, into a pack archive on a thread of the collection's
    pool, with its own copy of a context (which shows "Exporting" and the target's name meanwhile). */
class ExportPackJob : public juce::ThreadPoolJob
{
public:
    /** Called on the message thread once the job ended: whether the archive was written. */
    using Done = std::function<void (bool written)>;

    /** With a product id every pack of it is exported; else the pack with the id. */
    ExportPackJob (const juce::File& target, juce::int64 packId, const juce::String& productId, const ImportContext& context,
                   Done done);

    JobStatus runJob() override;

private:
    juce::File target;
    juce::int64 packId;
    juce::String productId;
    ImportContext context;
    Done done;
};

} // namespace marlowfen_engine
