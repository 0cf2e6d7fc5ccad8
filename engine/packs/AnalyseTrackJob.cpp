/*
 * Refreshes the artwork of one library track on a pool thread. The job looks the track up by id
 * when it runs, detects the kind of its media, and writes a new artwork id to the row. A track
 * that is gone by then, or a missing database, ends the job without a change.
 */
#include "engine/packs/AnalyseTrackJob.h"

#include "engine/packs/ImportContext.h"
#include "engine/packs/PackCollection.h"
#include "samples/Collection.h"
#include "samples/SampleTrack.h"

namespace marlowfen_engine
{

AnalyseTrackJob::AnalyseTrackJob (juce::int64 id, ImportAnalyser::Setup s)
    : juce::ThreadPoolJob ("AnalyseTrackJob:" + juce::String (id)), trackId (id), setup (std::move (s))
{
}

bool AnalyseTrackJob::launch (PackCollection& collection, juce::int64 trackId)
{
    collection.addJob (new AnalyseTrackJob (trackId, collection.makeAnalysisSetup()));
    return true;
}

juce::ThreadPoolJob::JobStatus AnalyseTrackJob::runJob()
{
    auto* database = samples::Collection::getInstance()->getDatabase();
    auto item = database != nullptr ? database->getSampleTrack (trackId) : nullptr;

    if (item == nullptr)
        return jobHasFinished;

    const auto storedPath = item->getValue ("filePath").toString();
    const auto path = samples::SampleTrack::resolveFilePath (storedPath);

    // Live inputs and addresses have no file to look at: their artwork stays.
    if (! juce::File::isAbsolutePath (path) || shouldExit())
        return jobHasFinished;

    ImportAnalyser analyser (juce::File (path), setup);
    analyser.detectKind();
    const auto kind = analyser.getKind();
    // Relies on the kinds with a picture lying together in the enum, from video to generator. For
    // other kinds the empty id below clears the row's artwork.
    const bool hasPicture = kind >= ImportAnalyser::video && kind <= ImportAnalyser::generator;
    const auto artworkId = hasPicture ? ImportContext::createArtworkFromPicture (analyser.getPicture(), storedPath, true) : juce::String();

    // A job stopped during the analysis leaves the row as it was.
    if (! shouldExit())
        database->update (samples::SampleTrack::tableName, { { "artworkId", artworkId } }, { { "id", trackId } });

    return jobHasFinished;
}

} // namespace marlowfen_engine
