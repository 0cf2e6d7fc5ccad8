/*
 * Takes the library's commands, from controls or from direct calls, and turns imports and exports
 * into jobs. A text command that arrives off the message thread is posted as a CollectionMessage
 * and runs again from handleMessage on the message thread. Results go the other way: requests to
 * load a pack, place files or show a warning are queued for the message thread, and do nothing
 * once the collection is gone. The import's running flag and text are stored here and published to
 * the engine's controls, with the text guarded by stateLock.
 */
#include "engine/packs/PackCollection.h"

#include "base/vice/PostsFromAnyThread.h"
#include "control/ControlCenter.h"
#include "control/MethodControls.h"
#include "engine/EngineControls.h"
#include "engine/packs/ExportPackJob.h"
#include "engine/packs/ImportContext.h"
#include "engine/packs/ImportPathJob.h"
#include "engine/packs/MediaFilters.h"
#include "samples/Collection.h"
#include "samples/LibraryEnvironment.h"
#include "samples/SamplePack.h"


namespace marlowfen_engine
{

namespace pack_collection
{
constexpr int shutdownWaitMs = 30000;
constexpr int thumbnailSide = 200;

/** The thumbnail of tracks and recordings without artwork: a plain dark square. */
void writeDefaultThumbnail (const juce::File& folder)
{
    folder.createDirectory();
    const auto file = folder.getChildFile ("_thumb.png");

    // A picture that is already there is kept, whatever it shows.
    if (file.exists())
        return;

    // The last argument leaves the pixels unset, so the clear below must come before the image is
    // written.
    juce::Image image (juce::Image::RGB, thumbnailSide, thumbnailSide, false);
    image.clear (image.getBounds(), juce::Colour (0xff323232));
    juce::FileOutputStream stream (file);

    if (stream.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, stream);
}
} // namespace pack_collection

// Posting is made ready before registerControls hands the collection to the control centre, as
// commands from there may need to post.
PackCollection::PackCollection (Setup s) : setup (std::move (s)), pool (poolThreads)
{
    // The pool's jobs post their results, several at once.
    vice::readyForPostsFromAnyThread (*this);
    registerControls();
    createFolders();
}

PackCollection::~PackCollection()
{
    // Drops the waiting jobs, asks the running ones to stop and waits up to 30 seconds for them.
    // This happens before the members are destroyed, as jobs may still call back into the
    // collection.
    pool.removeAllJobs (true, pack_collection::shutdownWaitMs);
}

void PackCollection::registerControls()
{
    using namespace control;
    using Self = PackCollection;
    // The family and instance set here are the ones setImportRunning and setStringState publish
    // under; the two must agree for a published state to reach its control.
    setFamily (FamilyIndex (family), DeviceIndex (instance), "Collection");
    addEngineControl (*this, new StringMethodInputControl<Self> (this, &Self::importPath), importFileCommand, "ImportFile",
                      "Import file or directory", ioIn);
    addEngineControl (*this, new StringMethodInputControl<Self> (this, &Self::importAndLoadPath), importAndLoadFileCommand,
                      "ImportAndLoadFile", "Import And Load file or directory", ioIn);
    addEngineControl (*this, new StringMethodInputControl<Self> (this, &Self::showRecordDetails), showRecordDetailsCommand,
                      "ShowRecordDetails", "Show Record Details", ioIn);
    addEngineControl (*this, new TriggerMethodInputControl<Self> (this, &Self::showNewPackDialog), showNewPackDialogCommand,
                      "ShowNewPackDialog", "Show New Pack Dialog", ioIn);
    addEngineControl (*this, new StringMethodInputControl<Self> (this, &Self::showPackDetails), showPackDetailsCommand,
                      "ShowPackDetails", "Show Pack Details", ioIn);
    addEngineControl (*this, new IntegerMethodInputControl<Self> (this, &Self::deletePack), deletePackCommand, "DeletePack",
                      "Delete Pack", ioIn);
    addEngineControl (*this, new IntegerMethodInputControl<Self> (this, &Self::exportPack), exportPackCommand, "ExportPack",
                      "Export Pack", ioIn);
    // The identifier's spelling is what skins already send.
    addEngineControl (*this, new IntegerMethodInputControl<Self> (this, &Self::deleteSessionRecording),
                      deleteSessionRecordingCommand, "DeleteSessionRecorging", "Delete Session Recorging", ioIn);
    addEngineControl (*this, new IntegerMethodInputControl<Self> (this, &Self::duplicatePack), duplicatePackCommand,
                      "DuplicatePack", "Duplicate Pack", ioIn);
    addEngineControl (*this, new IntegerMethodInputControl<Self> (this, &Self::resetPack), resetPackCommand, "ResetPack",
                      "Reset Pack", ioIn);
    // The two output controls read the current state through these getters, while setImportRunning
    // publishes its changes.
    addEngineControl (*this, new StringMethodOutputControl<Self> (this, &Self::getImportState), importStateCommand,
                      "ImportState", "Import State", ioOut);
    addEngineControl (*this, new LogicMethodOutputControl<Self> (this, &Self::isImportRunning), importRunningCommand,
                      "ImportRunning", "Import is Running", ioOut);
    addEngineControl (*this, new IntegerMethodInputControl<Self> (this, &Self::deleteSampleTrack), deleteSampleTrackCommand,
                      "DeleteSampleTrack", "Delete Sample Track", ioIn);
    addEngineControl (*this, new IntegerMethodInputControl<Self> (this, &Self::revealSampleTrack), revealSampleTrackCommand,
                      "RevealSampleTrack", "Reveal Sample Track", ioIn);

    // Comes last, so that the centre receives the collection with its controls already added.
    // Without a centre the collection still works through direct calls.
    if (auto* centre = ControlCenter::getInstance())
        centre->addControllable (*this);
}

void PackCollection::createFolders()
{
    pack_collection::writeDefaultThumbnail (samples::getSampleArtworkFolder());
    pack_collection::writeDefaultThumbnail (samples::getRecordingArtworkFolder());
    getDownloadFolder().createDirectory();
}

// Builds an id from the prefix, the name and a random UUID, percent-encodes it, and asks the
// database for a value unique in the productId column. The encoding comes first, so uniqueness is
// settled on the text as it is stored.
juce::String PackCollection::makeProductId (samples::Database& database, const juce::String& name, const juce::String& prefix)
{
    // No login name: an id travels with exported packs.
    const auto text = prefix + name + "." + juce::Uuid().toDashedString();
    juce::String encoded;

    for (const auto* p = text.toRawUTF8(); *p != 0; ++p)
    {
        // Works on UTF-8 bytes, not characters: "é" is the bytes C3 and A9 and becomes "%C3%A9".
        // The cast to unsigned keeps bytes from 0x80 up positive for the hex form.
        const auto c = (unsigned char) *p;

        if (juce::CharacterFunctions::isLetterOrDigit ((char) c) && c < 0x80)
            encoded << (char) c;
        else if (juce::String (",$_-.*!'()").containsChar ((juce::juce_wchar) c))
            encoded << (char) c;
        else
            encoded << "%" << juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase();
    }

    return database.makeUniqueValue (samples::SamplePack::tableName, "productId", encoded);
}

juce::File PackCollection::getDownloadFolder()
{
    // ImportContext::unarchive refuses archive names that start with an underscore, so no pack
    // unpacked there is named like this folder.
    return samples::getSamplesFolder().getChildFile ("_downloads");
}

ImportContext PackCollection::makeContext()
{
    return ImportContext (this);
}

ImportAnalyser::Setup PackCollection::makeAnalysisSetup() const
{
    ImportAnalyser::Setup analysis;
    analysis.videoProduct = setup.videoProduct;
    analysis.stillFrame = setup.stillFrame;
    // The tempo is asked for when the setup is made, so each analysis gets the value of that
    // moment; without a callback it is 0.
    analysis.packBpm = setup.getPackBpm ? setup.getPackBpm() : 0.0;
    return analysis;
}

// Imports one file on the caller's thread, without a job, and returns the id that importMedia
// gives. A path that is no existing file returns -1 silently, while a file of the wrong kind is
// also reported through the context.
juce::int64 PackCollection::importMediaFile (const juce::File& file)
{
    auto context = makeContext();

    if (! file.existsAsFile())
        return -1;

    if (! MediaFilters::isMedia (file, setup.videoProduct))
    {
        context.refuse (file, juce::translate ("The program plays no files of this kind"));
        return -1;
    }

    const auto id = context.importMedia (file);
    // Must follow importMedia: the context commits the rows before the id is handed to the caller.
    context.commitRows();
    return id;
}

void PackCollection::importPath (const juce::String& paths)
{
    // True means the call was posted and will come back through handleMessage, so nothing more may
    // be done on this thread.
    if (postUnlessMessageThread (importPathMessage, paths))
        return;

    auto context = makeContext();
    context.replaceExisting = true;
    launchImport (paths, context);
}

void PackCollection::importAndLoadPath (const juce::String& paths)
{
    if (postUnlessMessageThread (importAndLoadPathMessage, paths))
        return;

    auto context = makeContext();
    context.replaceExisting = true;
    // The one difference from importPath.
    context.loadWhenDone = true;
    launchImport (paths, context);
}

void PackCollection::launchImport (const juce::String& paths, const ImportContext& context, std::function<void (bool)> done)
{
    ImportPathJob::launch (*this, paths, context, std::move (done));
}

void PackCollection::launchExport (const juce::File& target, juce::int64 packId, const juce::String& productId,
                                   const ImportContext& context, std::function<void (bool)> done)
{
    addJob (new ExportPackJob (target, packId, productId, context, std::move (done)));
}

// Returns false on the message thread, where the caller goes on with its work. On any other thread
// it posts the command and returns true. The posted command calls the same method again, this time
// on the message thread, so it is not posted twice.
bool PackCollection::postUnlessMessageThread (int kind, const juce::String& text)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        return false;

    postMessage (new CollectionMessage (kind, text));
    return true;
}

void PackCollection::handleMessage (const juce::Message& message)
{
    const auto* command = dynamic_cast<const CollectionMessage*> (&message);

    if (command == nullptr)
        return;

    // Numbers travel as text: "42" becomes 42 again here. A new kind of message needs its own
    // case, or it is dropped without a word.
    switch (command->kind)
    {
        case importPathMessage: importPath (command->text); break;
        case importAndLoadPathMessage: importAndLoadPath (command->text); break;
        case exportPackMessage: exportPack (command->text.getIntValue()); break;
        case showNewPackDialogMessage: showNewPackDialog(); break;
        case showPackDetailsMessage: showPackDetails (command->text); break;
        case showRecordDetailsMessage: showRecordDetails (command->text); break;
        case deletePackMessage: deletePack (command->text.getIntValue()); break;
        case duplicatePackMessage: duplicatePack (command->text.getIntValue()); break;
        case resetPackMessage: resetPack (command->text.getIntValue()); break;
        case deleteSampleTrackMessage: deleteSampleTrack (command->text.getIntValue()); break;
        case revealSampleTrackMessage: revealSampleTrack (command->text.getIntValue()); break;
        case deleteSessionRecordingMessage: deleteSessionRecording (command->text.getIntValue()); break;
        default: break;
    }
}

void PackCollection::setImportRunning (bool running, const juce::String& text)
{
    // The flag is stored before it is published, so a listener that reads it back in response sees
    // the new value.
    importRunning.store (running);
    publishEngineState (family, instance, importRunningCommand, control::ControlValue::logic (running));
    setStringState (importStateCommand, text);
}

void PackCollection::setStringState (std::uint16_t commandId, const juce::String& text)
{
    {
        // Comparing and storing under one lock means a repeated text is published once. The lock
        // is released before publishing, so listeners do not run while it is held.
        const juce::ScopedLock sl (stateLock);
        auto& stored = stringStates[commandId];

        if (stored == text)
            return;

        stored = text;
    }

    publishEngineState (family, instance, commandId, control::ControlValue::string (text));
}

juce::String PackCollection::getImportState()
{
    // The lock also covers the copy being returned, as another thread may be replacing the text.
    const juce::ScopedLock sl (stateLock);
    return stringStates[importStateCommand];
}

void PackCollection::addJob (juce::ThreadPoolJob* job)
{
    // The pool takes ownership and deletes the job once it has finished, so callers must not keep
    // the pointer.
    pool.addJob (job, true);
}

void PackCollection::requestPackLoad (juce::int64 packId)
{
    if (! setup.loadPack)
        return;

    // The lambda holds copies and a weak pointer, not the collection itself: a call still queued
    // when the collection is destroyed finds the pointer expired and loads nothing.
    juce::MessageManager::callAsync ([load = setup.loadPack, packId, alive = std::weak_ptr<bool> (alive)]
    {
        if (! alive.expired())
            load (packId);
    });
}

void PackCollection::placeImportedFiles (const juce::StringArray& files, int gridType, int position)
{
    if (! setup.placeFiles || files.isEmpty())
        return;

    // The position packs the row into the upper 16 bits and the column into the lower: 0x00020003
    // is row 2, column 3. The mask after the shift removes the sign bits a negative position would
    // bring along.
    const int row = (position >> 16) & 0xffff, column = position & 0xffff;
    juce::MessageManager::callAsync ([place = setup.placeFiles, files, gridType, column, row, alive = std::weak_ptr<bool> (alive)]
    {
        if (! alive.expired())
            place (files, gridType, column, row);
    });
}

void PackCollection::warn (const juce::String& title, const juce::String& message)
{
    juce::MessageManager::callAsync ([show = setup.showWarning, title, message, alive = std::weak_ptr<bool> (alive)]
    {
        if (alive.expired())
            return;

        // Without a callback JUCE's own alert is shown, asynchronously, so the message thread is
        // not held up.
        if (show)
            show (title, message);
        else
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
    });
}

} // namespace marlowfen_engine
