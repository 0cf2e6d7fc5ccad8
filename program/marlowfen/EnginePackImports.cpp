/*
 * Connects the shell's import calls to a pack collection that is created in attachSession() and
 * freed in detachSession(). Attaching fills a setup with callbacks through which the collection
 * reaches the session, the transcoder and the image extractor, then registers the collection with
 * the session's device mapper. The pack imports take a context from the collection, set their
 * options on it and launch the import. While detached they start nothing: the job count reads 0, a
 * media import gives -1 and a default pack import reports failure.
 */
#include "program/marlowfen/EnginePackImports.h"

#include "program/marlowfen/SkinNotices.h"
#include "services/notices/UserNotices.h"

#include "engine/packs/AnalyseTrackJob.h"
#include "engine/packs/ImportContext.h"
#include "engine/packs/PackCollection.h"
#include "engine/session/Session.h"
#include "remote_media/recording/RecordDetails.h"
#include "remote_media/transcode/Manager.h"
#include "video/media/ImageExtractor.h"

namespace marlowfen_program
{

EnginePackImports::EnginePackImports() : archivePassword (marlowfen_engine::PackCollection::builtInArchivePassword)
{
}

// Detaching here takes the collection out of the device mapper before the unique_ptr would free
// it.
EnginePackImports::~EnginePackImports()
{
    detachSession();
}

int EnginePackImports::getNumRunningJobs() const
{
    return collection != nullptr ? collection->getNumJobs() : 0;
}

void EnginePackImports::attachSession (marlowfen_engine::Session& session)
{
    using marlowfen_engine::Session;
    marlowfen_engine::PackCollection::Setup setup;
    setup.archivePassword = archivePassword;
    setup.videoProduct = session.getFeatures().isEnabled ("Calderwave");
    // A video file is told from a sound file by the picture the video layer decodes from it.
    if (setup.videoProduct)
        setup.stillFrame = [] (const juce::File& file) {
            return video::ImageExtractor().getStillImage (file.getFullPathName().toStdString(), -1.0, -1.0);
        };
    // Only sound is converted on export: a sound conversion has no slides.
    setup.convertMedia = [] (const juce::File& source, const juce::File& target) {
        auto job = transcode::Manager::getInstance().makeJob (source.getFullPathName(), target.getFullPathName(), 0, {});
        return job != nullptr && job->run (nullptr, nullptr);
    };
    // The session is reached through its instance: jobs may end after it is gone.
    setup.getPackBpm = [] { auto* s = Session::getInstance(); return s != nullptr ? s->getSamplePackBpm() : 0.0; };
    // Without a session the queries fall back to neutral answers: 0.0 for the tempo and false for
    // the modifier.
    setup.isModifierHeld = [] { auto* s = Session::getInstance(); return s != nullptr && s->isModifierHeld(); };
    setup.loadPack = [] (juce::int64 packId) {
        if (auto* s = Session::getInstance())
            s->loadSamplePackById (packId);
    };
    // The session gets importMediaFile() as a callback, so files placed on the grid go through
    // this same collection, or yield -1 once it is detached. The callback captures this, so this
    // object must outlive its use.
    setup.placeFiles = [this] (const juce::StringArray& files, int gridType, int column, int row) {
        if (auto* s = Session::getInstance())
            s->importFilesToGrid (files, gridType, column, row, [this] (const juce::File& f) { return importMediaFile (f); });
    };
    setup.drumGrids = session.getFeatures().isEnabled ("Drumming");
    setup.describeLoadedPack = [] (marlowfen_engine::NewPackDetails::Setup& details) {
        if (auto* s = Session::getInstance())
            marlowfen_engine::NewPackDetails::describeLoadedPack (*s, details);
    };
    setup.makeRecordDetails = [] (const juce::String& recordingId) {
        return std::make_unique<marlowfen_engine::RecordDetails> (recordingId);
    };
    collection = std::make_unique<marlowfen_engine::PackCollection> (std::move (setup));
    // The device mapper is given a bare pointer, so the entry has to be removed before the
    // collection is freed; detachSession() keeps that order.
    session.getDeviceMapper().addControllable (collection.get(), marlowfen_engine::PackCollection::family,
                                               marlowfen_engine::PackCollection::instance);
}

void EnginePackImports::detachSession()
{
    // Lets the destructor call this again after an explicit detach without effect.
    if (collection == nullptr)
        return;

    if (auto* session = marlowfen_engine::Session::getInstance())
        session->getDeviceMapper().removeControllable (marlowfen_engine::PackCollection::family,
                                                       marlowfen_engine::PackCollection::instance);

    collection.reset();
}

juce::int64 EnginePackImports::importMediaFile (const juce::File& file)
{
    return collection != nullptr ? collection->importMediaFile (file) : -1;
}

void EnginePackImports::analyseTrack (juce::int64 trackId)
{
    if (collection != nullptr)
        marlowfen_engine::AnalyseTrackJob::launch (*collection, trackId);
}

void EnginePackImports::importDefaultPacks (const juce::File& folder, const juce::Array<juce::File>& skipped,
                                            std::function<void (bool succeeded)> done)
{
    if (collection == nullptr)
    {
        // Here done runs before this function returns. DefaultPacks then leaves its stored version
        // alone, so the packs are offered again at the next start.
        done (false);
        return;
    }

    auto context = collection->makeContext();
    context.replaceExisting = true;
    context.installDefaults = true;

    for (const auto& file : skipped)
        context.skipPaths.add (file.getFullPathName());

    collection->launchImport (folder.getFullPathName().quoted(), context, std::move (done));
}

void EnginePackImports::importPackFile (const juce::File& file)
{
    if (collection == nullptr)
        return;

    auto context = collection->makeContext();
    // This import leaves replaceExisting and installDefaults as makeContext() set them, and asks
    // instead for loading once it is done.
    context.loadWhenDone = true;
    // A file the performer chose that imports nothing is told, not dropped in silence.
    collection->launchImport (file.getFullPathName().quoted(), context, [name = file.getFileName()] (bool succeeded) {
        // Only the file name is captured, so the notice doesn't depend on this object still
        // existing when the import ends.
        if (succeeded)
            SkinNotices::tellDone (name, juce::translate ("Imported into the library."));
        else
            notices::UserNotices::getInstance().post ({ name, juce::translate ("This file could not be imported: it is neither a pack nor media the program plays.") });
    });
}

} // namespace marlowfen_program
