/*
 * Runs one export on a pool thread and reports the result to the message thread.
 */
#include "engine/packs/ExportPackJob.h"

#include "engine/packs/PackExport.h"

namespace marlowfen_engine
{

ExportPackJob::ExportPackJob (const juce::File& t, juce::int64 id, const juce::String& product, const ImportContext& c, Done d)
    : juce::ThreadPoolJob ((product.isNotEmpty() ? "ExportProductJob:" : "ExportPackJob:") + t.getFullPathName()),
      target (t), packId (id), productId (product), context (c), done (std::move (d))
{
    // Set on the job's own copy, so the caller's context does not point to this job.
    context.job = this;
}

juce::ThreadPoolJob::JobStatus ExportPackJob::runJob()
{
    context.setImportState (juce::translate ("Exporting ") + target.getFileNameWithoutExtension());
    const auto written = productId.isNotEmpty() ? PackExport::exportProduct (context, target, productId)
                                                : PackExport::exportPack (context, target, packId);

    // The callback and result are copied into the message, since the job may be gone when it is
    // delivered.
    if (done)
        juce::MessageManager::callAsync ([callback = done, written] { callback (written); });

    return jobHasFinished;
}

} // namespace marlowfen_engine
