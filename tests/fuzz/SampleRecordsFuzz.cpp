// Any name or text an imported pack or a hand-edited library brings goes through the record
// setters and the name lookups, is stored and reads back as it was, and never changes what the
// statements do.
#include "base/vice/TextUtilities.h"
#include "samples/Collection.h"
#include "samples/DatabaseItem.h"
#include "samples/LibraryEnvironment.h"
#include "samples/SampleTrack.h"
#include "samples/SessionRecording.h"

#include <cstdint>

namespace
{
// Set once at start-up and used by every input; it stays null if the collection has no database,
// and inputs are then skipped.
samples::Database* library = nullptr;

void check (bool condition)
{
    if (! condition)
        __builtin_trap();
}
} // namespace

// libFuzzer calls this once before the first input. The environment is set before the collection
// is opened, so that the new temporary folder is already in place as the user content directory.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("calderwave-fuzz-library", "", false);
    samples::LibraryEnvironment environment;
    environment.userContentDirectory = folder;
    samples::setEnvironment (environment);
    auto* collection = samples::Collection::getInstance();
    collection->open();
    library = collection->getDatabase();
    // Speed over durability: the fuzzer's library is thrown away.
    if (library != nullptr && library->getConnection() != nullptr)
        library->getConnection()->execute ("PRAGMA synchronous = OFF");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (library == nullptr)
        return 0;

    juce::StringArray fields;
    // Only a newline separates fields, and quotes do not group. "kick\na/b\nhello" gives the name
    // "kick", the path "a/b" and the text "hello"; further lines are ignored.
    fields.addTokens (vice::stringFromUtf8 (reinterpret_cast<const char*> (data), size), "\n", {});
    // Short or empty input is padded with empty strings, so the three indexes below are valid. The
    // references are taken only after the last add, which could move the array's storage.
    while (fields.size() < 3)
        fields.add ({});
    const auto& name = fields[0];
    const auto& path = fields[1];
    const auto& text = fields[2];

    // The prefix keeps the stored path from being empty even when the path field is. An id of -1
    // means no row was inserted, and the track checks are skipped.
    const auto trackId = library->insertOrFail ("sampleTracks", { { "name", name }, { "filePath", "fuzz:" + path } });
    if (trackId != -1)
    {
        samples::SampleTrack track (library->getSampleTrack (trackId));
        check (track.getName() == name);
        track.setArtworkId (text, false);
        track.setResetFile (text, false);
        check (track.save());
        // A second track object is built from a new lookup, so the comparison does not rely on
        // what the first one holds.
        check (samples::SampleTrack (library->getSampleTrack (trackId)).getArtworkId() == text);
        // The lookup must find this very row, which is why the track is removed at the end: a
        // leftover with the same path could be found instead.
        check (library->findId ("sampleTracks", { { "filePath", "fuzz:" + path } }) == trackId);
        samples::SampleTrack::resolveFilePath (path);
        track.removeWithFiles (false);
    }

    const auto recordingId = library->insertOrFail ("sessionRecordings", { { "name", name }, { "filePath", "fuzz:" + path } });
    if (recordingId != -1)
    {
        samples::SessionRecording recording (library->getSessionRecording (recordingId));
        recording.setDescriptionText (text, false);
        check (recording.save());
        check (samples::SessionRecording (library->getSessionRecording (recordingId)).getDescriptionText() == text);
        library->deleteWhere ("sessionRecordings", { { "id", recordingId } });
    }

    auto* collection = samples::Collection::getInstance();
    const auto authorId = collection->getAuthorId (name);
    if (authorId != -1)
    {
        // Quotes or SQL in the name, such as "a'; --", must come back as plain text.
        auto author = library->getItem ("authors", authorId);
        check (author != nullptr && author->getValue ("name").toString() == name);
    }
    // These results are ignored; the calls only have to survive the text.
    collection->getEffectId (text);
    collection->getSampleKeyId (text);
    library->makeUniqueName ("samplePacks", name);

    // The fixed rows are what every statement could have hurt.
    check (library->getItems ("samplePlayMode", {}).size() == 5);
    return 0;
}
