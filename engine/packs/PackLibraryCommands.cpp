/*
 * Deletes, duplicates and resets packs, deletes tracks and recordings, and shows a track's file,
 * taking the row's id. A command first offers itself to postUnlessMessageThread and goes on only
 * when that declines, then loads the row and stops quietly if there is none. The destructive ones
 * put a question through ask, which returns before the answer comes. The answer handlers therefore
 * carry an id, not a row, and load the row again, since the library may have changed while the
 * question was open. Deleting a pack takes two questions: whether to, then what becomes of its
 * tracks.
 */
#include "engine/packs/PackCollection.h"

#include "base/vice/FileUtilities.h"
#include "engine/packs/ImportContext.h"
#include "samples/Collection.h"
#include "samples/LibraryEnvironment.h"
#include "samples/SamplePack.h"
#include "samples/SampleTrack.h"
#include "samples/SessionRecording.h"

namespace marlowfen_engine
{

namespace pack_library_commands
{
// Names for the numbers a PackQuestion answers with. The last button is 0 in both layouts, and
// other can only come from a question with three buttons, so a handler of a two-button question
// need not expect it.
enum Answer { no = 0, yes = 1, other = 2 };

// May be null, so the loaders below test it before they look up a row.
samples::Database* library()
{
    return samples::Collection::getInstance()->getDatabase();
}

// Turns a database item into a typed row object owned by the caller. A null item gives a null row,
// so callers need a single test.
template <typename Row>
std::unique_ptr<Row> loadRow (samples::Database::ItemPtr item)
{
    return item != nullptr ? std::make_unique<Row> (item) : nullptr;
}

// Null means either that there is no database or that no pack has this id; the commands treat both
// alike and do nothing.
std::unique_ptr<samples::SamplePack> loadPack (juce::int64 id)
{
    auto* database = library();
    return database != nullptr ? loadRow<samples::SamplePack> (database->getSamplePack (id)) : nullptr;
}

std::unique_ptr<samples::SampleTrack> loadTrack (juce::int64 id)
{
    auto* database = library();
    return database != nullptr ? loadRow<samples::SampleTrack> (database->getSampleTrack (id)) : nullptr;
}

std::unique_ptr<samples::SessionRecording> loadRecording (juce::int64 id)
{
    auto* database = library();
    return database != nullptr ? loadRow<samples::SessionRecording> (database->getSessionRecording (id)) : nullptr;
}

/** A reset file that is a plain local path, else the empty text. */
juce::String localPath (const juce::String& storedPath)
{
    // Trimmed before unquoting, because unquoted only strips a quote that is the very first or
    // last character: a stored text of space, quote, /packs/a.zip, quote would otherwise keep its
    // opening quote.
    const auto path = samples::SampleTrack::resolveFilePath (storedPath.trim().unquoted());
    return juce::File::isAbsolutePath (path) ? path : juce::String();
}
} // namespace pack_library_commands

juce::File PackCollection::getDefaultPacksFolder()
{
    // The folder the program installs its packs into, named by the whole version text ("1.4.7
    // (64bits)"): cut at its first space it named no folder, and the program's own packs were
    // offered to be deleted from disk.
    return samples::SampleTrack::getDefaultSamplePacksDirectory().getChildFile (samples::getEnvironment().appVersion);
}

// Puts a question whose answer may come after this collection is gone. Handlers that capture this,
// as in deletePack and resetPack, depend on the guard made here, so questions should go through
// this method and not straight to PackQuestion::ask.
void PackCollection::ask (Question question, std::function<void (int)> answer)
{
    // The initialiser of alive reads the member and keeps only a weak pointer to it. A shared one
    // would hold the flag up and the test below could never see the collection's end.
    auto guarded = [answer = std::move (answer), alive = std::weak_ptr<bool> (alive)] (int result)
    {
        if (! alive.expired())
            answer (result);
    };

    PackQuestion::ask (setup.ask, question, std::move (guarded));
}

void PackCollection::deletePack (int packId)
{
    using namespace pack_library_commands;

    if (postUnlessMessageThread (deletePackMessage, juce::String (packId)))
        return;

    const auto pack = loadPack (packId);

    if (pack == nullptr)
        return;

    ask (PackQuestion::okCancel (juce::translate ("Delete pack"),
                                 juce::translate ("Are you sure you want to delete this sample pack?") + " (" + pack->getName() + ")"),
         [this, id = (juce::int64) packId] (int answer)
         {
             // Cancel is 0 and ends the command with nothing changed; only OK leads to the second
             // question.
             if (answer == yes)
                 askHowToDeleteTracks (id);
         });
}

// Second step of deletePack. It loads the pack afresh, as the first question may have stood open
// for a while.
void PackCollection::askHowToDeleteTracks (juce::int64 packId)
{
    using namespace pack_library_commands;
    const auto pack = loadPack (packId);

    if (pack == nullptr)
        return;

    // The first reset file stands for the whole pack: if it lies under the default packs folder,
    // the pack counts as installed by the program. localPath gives an empty text for anything but
    // an absolute path, and that is tested before a juce::File is made, which expects an absolute
    // one.
    const auto firstReset = localPath (pack->getResetFiles()[0]);
    const bool installed = firstReset.isNotEmpty() && juce::File (firstReset).isAChildOf (getDefaultPacksFolder());
    const auto title = juce::translate ("Delete tracks"), message = juce::translate ("Remove track files ?");

    // The program's own packs may lose their rows, never their files: a later start installs them.
    auto buttons = installed ? juce::StringArray { juce::translate ("Remove tracks from app"), juce::translate ("Keep tracks") }
                             : juce::StringArray { juce::translate ("Remove tracks from app only"),
                                                   juce::translate ("Delete tracks from disk"), juce::translate ("Keep tracks") };

    // Captures the id alone and not this, since the handler needs nothing from the collection.
    ask ({ juce::MessageBoxIconType::WarningIcon, title, message, buttons }, [packId] (int answer)
    {
        // The two flags come from the button number: 1 gives true and false, 2 gives true and
        // true, 0 gives false and false. For an installed pack there are only two buttons, so 2
        // cannot come and the second flag stays false. Keep tracks is no cancel: the pack's
        // removal is still called.
        if (auto doomed = loadPack (packId))
            doomed->removeWithChildren (answer != no, answer == other);
    });
}

void PackCollection::duplicatePack (int packId)
{
    using namespace pack_library_commands;

    if (postUnlessMessageThread (duplicatePackMessage, juce::String (packId)))
        return;

    const auto pack = loadPack (packId);

    if (pack == nullptr)
        return;

    // Dereferenced without a test because the pack was loaded through the same library just above,
    // which a null database would have prevented.
    auto& database = *library();
    // The name is settled first, as the product id below is made from it too. A pack called Drums
    // asks for "Drums copy".
    const auto name = database.makeUniqueName (samples::SamplePack::tableName, pack->getName() + " copy");
    pack->duplicate ({ { "name", name },
                       { "isUser", true },
                       { "resetFile", juce::String() },
                       { "productId", makeProductId (database, name, "com.zentrova.user.") } });
}

void PackCollection::resetPack (int packId)
{
    using namespace pack_library_commands;

    if (postUnlessMessageThread (resetPackMessage, juce::String (packId)))
        return;

    const auto pack = loadPack (packId);

    if (pack == nullptr)
        return;

    ask (PackQuestion::okCancel (juce::translate ("Reset pack ?"),
                                 juce::translate ("Are you sure you want to reset this sample pack?") + " (" + pack->getName() + ")"),
         [this, id = (juce::int64) packId] (int answer)
         {
             // The row is read again at the answer, so the reset files and product id used are
             // those of now. A pack deleted meanwhile, or one without reset files, is left alone.
             const auto current = loadPack (id);

             if (answer != yes || current == nullptr || current->getResetFiles().isEmpty())
                 return;

             juce::StringArray quoted;

             // Old quotes are taken off before new ones are put on, so a path stored with quotes
             // and one stored without come out alike. Two files /a/x.zip and /b/y.zip become one
             // text of two quoted paths with a bar between them.
             for (const auto& file : current->getResetFiles())
                 quoted.add (file.trim().unquoted().quoted());

             // The import is told to replace and is given this pack's product id, which ties it to
             // the pack being reset and not to a new one.
             auto context = makeContext();
             context.replaceExisting = true;
             context.productId = current->getProductId();
             launchImport (quoted.joinIntoString ("|"), context);
         });
}

void PackCollection::deleteSampleTrack (int trackId)
{
    using namespace pack_library_commands;

    if (postUnlessMessageThread (deleteSampleTrackMessage, juce::String (trackId)))
        return;

    const auto track = loadTrack (trackId);

    if (track == nullptr)
        return;

    ask (PackQuestion::okCancel (juce::translate ("Delete sample track"),
                                 juce::translate ("Are you sure you want to delete this sample track?") + " (" + track->getName() + ")"),
         [id = (juce::int64) trackId] (int answer)
         {
             if (auto doomed = loadTrack (id); doomed != nullptr && answer == yes)
             {
                 // A track of the program's own packs keeps its file: Reset imports the pack from there.
                 const auto installed = juce::File (doomed->getFilePath()).isAChildOf (samples::SampleTrack::getDefaultSamplePacksDirectory());
                 // The argument is true only for a track outside the default sample packs
                 // directory, so a file inside it stays on disk while its row goes.
                 doomed->removeWithFiles (! installed);
             }
         });
}

void PackCollection::deleteSessionRecording (int recordingId)
{
    using namespace pack_library_commands;

    if (postUnlessMessageThread (deleteSessionRecordingMessage, juce::String (recordingId)))
        return;

    const auto recording = loadRecording (recordingId);

    if (recording == nullptr)
        return;

    ask (PackQuestion::okCancel (juce::translate ("Delete recording ?"),
                                 juce::translate ("Are you sure you want to delete this recording?") + "(" + recording->getName() + ")"),
         [id = (juce::int64) recordingId] (int answer)
         {
             if (auto doomed = loadRecording (id); doomed != nullptr && answer == yes)
                 doomed->remove();
         });
}

void PackCollection::revealSampleTrack (int trackId)
{
    using namespace pack_library_commands;

    if (postUnlessMessageThread (revealSampleTrackMessage, juce::String (trackId)))
        return;

    const auto track = loadTrack (trackId);
    // A missing track becomes an empty path, which is not absolute, so the test below turns it
    // away together with the live sources.
    const auto path = track != nullptr ? track->getFilePath() : juce::String();

    // Live inputs and shared video sources name no file; anything else that is no local path neither.
    if (path.startsWith ("syphon://") || path.startsWith ("device://") || ! juce::File::isAbsolutePath (path))
        return;

    // Its folder, through xdg-open with the path as one argument: the toolkit's own reveal hands
    // a shell a command line, which a track's file name could add commands to.
    if (setup.reveal)
        setup.reveal (juce::File (path));
    else
        vice::revealInExplorer (juce::File (path));
}

} // namespace marlowfen_engine
