/*
 * Runs the media loader on real WAV, Ogg and junk files in temporary folders, and checks which
 * reader, error code or registration comes out. Most tests go through load(), which hands the
 * loader a Receiver as callback and pumps the message loop until a result is there. The raw reader
 * is then released from its receiver and passed to createExtendedReader or createMediaSource,
 * whose result is given back in its place. The loader and the trasher are reached through
 * getInstance() by every test that uses them, so readers or settings left behind by one test can
 * be seen by the next.
 */
#include "engine/media/MediaLoader.h"
#include "tests/support/TempFolder.h"
#include "ombra/media/DecoratedAudioSubsectionReader.h"
#include "ombra/media/ExtendedAudioFormatReader.h"
#include "ombra/media/ExtendedCachedAudioFormatReader.h"
#include "ombra/media/MediaFormatTrasher.h"
#include "ombra/media/SilentAudioReader.h"
#include "ombra/sources/MediaSource.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace media_loader_test
{

using marlowfen_engine::MediaLoader;

/** What one pad receives. */
struct Receiver : marlowfen_engine::AsyncReaderCreationCallback
{
    // Takes over the reader; one held from an earlier call goes back through Releaser. The count
    // lets load() see that a result came and lets the cancellation test see that none did.
    void asyncReaderCreated (juce::AudioFormatReader* r, int code, const juce::String& text) override
    {
        reader.reset (r);
        errorCode = code;
        errorText = text;
        ++calls;
    }

    // Gives the reader back to the loader instead of deleting it, because two receivers may hold
    // the same pointer: a plain delete would destroy it under the other holder.
    struct Releaser
    {
        void operator() (juce::AudioFormatReader* r) const { MediaLoader::releaseReader (r); }
    };

    // Empty after a failed load. Tests that pass the reader on call release() first, otherwise it
    // would be given back twice.
    std::unique_ptr<juce::AudioFormatReader, Releaser> reader;
    // The error code stays -1 until the first delivery.
    int errorCode = -1, calls = 0;
    juce::String errorText;
};

/** A temporary folder of media files, deleted with the object. */
struct MediaFiles
{
    // Each object gets a folder of its own, so tests may reuse file names.
    MediaFiles()
    {
        folder = test_support::createUniqueTempFolder ("calderwave-loader-");
    }

    // Locals are destroyed in reverse order, so declare this before the receivers: their readers
    // are then given back before the files under them are deleted.
    ~MediaFiles() { folder.deleteRecursively(); }

    /** A stereo 44.1 kHz WAV file of that many samples. */
    juce::String wav (const juce::String& name, int samples) const
    {
        const auto file = folder.getChildFile (name);
        juce::AudioBuffer<float> buffer (2, samples);

        // Both channels get the same ramp, which restarts every 100 samples and stays below 0.5:
        // sample 250 is 50 / 200 = 0.25.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < samples; ++i)
                buffer.setSample (c, i, (float) (i % 100) / 200.0f);

        juce::WavAudioFormat format;
        // The writer owns the released stream. It is destroyed on return, which completes the WAV
        // header and closes the file before the caller can open the path.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (file.createOutputStream().release(), 44100, 2, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (buffer, 0, samples);
        return file.getFullPathName();
    }

    // Writes raw content under any name, so that an extension can promise a format the bytes do
    // not have. Returns the full path.
    juce::String bytes (const juce::String& name, const juce::MemoryBlock& content) const
    {
        const auto file = folder.getChildFile (name);
        // Created first, so that empty content still leaves a file of zero bytes to load.
        file.create();

        if (! content.isEmpty()) // replaceWithData deletes the file when there is no data
            file.replaceWithData (content.getData(), content.getSize());
        return file.getFullPathName();
    }

    juce::File folder;
};

/** Queues a load and runs the message loop until its result is there. */
Receiver& load (Receiver& receiver, const juce::String& name, double startMs = -1, double lengthMs = 0, bool useAudio = true)
{
    int code = 0;
    bool silent = false, sectioned = false;
    juce::int64 key = 0;
    // There are three outcomes: a reader at once, an error code at once, or null with noError,
    // which means the load is queued and the receiver will be called later.
    auto* shared = MediaLoader::getInstance()->createReader (name, code, false, silent, sectioned, startMs, lengthMs,
                                                             useAudio, &receiver, key);

    // An immediate answer goes through the same callback as a queued one, so tests look only at
    // the receiver. Waiting here for a queued call would run into the 60 second limit.
    if (shared != nullptr || code != MediaLoader::noError)
        receiver.asyncReaderCreated (shared, code, MediaLoader::getErrorText (code));
    else
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return receiver.calls > 0; }, 60000)) << name;

    return receiver;
}

TEST (MediaLoader, NamesThatAreNotLocalFilesAreRefused)
{
    // The last name exists on Linux but is an endless device, not a regular file, so it has to
    // count as not found.
    const std::pair<juce::String, int> cases[] = {
        { "", MediaLoader::invalidFile },
        { "/no/such/folder/clip.wav", MediaLoader::fileNotFound },
        { "clip.wav", MediaLoader::fileNotFound },
        { "/dev/zero", MediaLoader::fileNotFound },
    };

    for (const auto& [name, expected] : cases)
    {
        Receiver receiver;
        EXPECT_EQ (load (receiver, name).errorCode, expected) << name;
        EXPECT_EQ (receiver.reader, nullptr);
    }

    // A web address is never opened: a clip with sound is not found, a silent one gets its silence.
    juce::StreamingSocket server;
    // Port 0 lets the system pick a free one. The listener is real, so that an attempt to fetch
    // the address would leave a trace.
    ASSERT_TRUE (server.createListener (0, "127.0.0.1"));
    const auto address = "http://127.0.0.1:" + juce::String (server.getBoundPort()) + "/clip.wav";
    Receiver withSound, silent;

    EXPECT_EQ (load (withSound, address).errorCode, MediaLoader::fileNotFound);
    EXPECT_EQ (load (silent, address, -1, 500, false).errorCode, MediaLoader::noError);
    ASSERT_NE (silent.reader, nullptr);
    // The silence takes its length from the request: 500 ms at 44.1 kHz is 22050 samples.
    EXPECT_EQ (silent.reader->lengthInSamples, 22050);
    // With a timeout of 0 this only polls: 0 means that no client is waiting to be accepted, 1
    // that one is.
    EXPECT_EQ (server.waitUntilReady (true, 0), 0) << "no connection was made";
}

TEST (MediaLoader, PadsLoadingTheSameFileShareOneReader)
{
    MediaFiles files;
    const auto name = files.wav ("whole.wav", 44100);
    Receiver first;
    ASSERT_EQ (load (first, name).errorCode, MediaLoader::noError);

    // Ownership leaves the receiver here, since the extended reader takes the raw one's place and
    // is what gets disposed of below.
    auto* reader = first.reader.release();
    int code = -1;
    auto* extended = MediaLoader::getInstance()->createExtendedReader (name, reader, code, false, -1, 0, -1);
    ASSERT_NE (extended, nullptr);
    EXPECT_NE (dynamic_cast<ombra::ExtendedCachedAudioFormatReader*> (extended), nullptr) << "a short file is cached";
    EXPECT_EQ (extended->lengthInSamples, 44100);

    Receiver second;
    load (second, name);
    EXPECT_EQ (second.reader.get(), extended) << "from the trasher, at once";

    // The second receiver still holds the same reader, so the name must survive this first return
    // and vanish only with the last one.
    MediaLoader::getInstance()->disposeReader (extended);
    EXPECT_TRUE (ombra::MediaFormatTrasher::getInstance()->isRegistered (name));
    second.reader.reset();
    EXPECT_FALSE (ombra::MediaFormatTrasher::getInstance()->isRegistered (name));
}

TEST (MediaLoader, AFileBeyondTheMemoryBudgetIsStreamed)
{
    MediaFiles files;
    const auto name = files.wav ("long.wav", 44100);
    Receiver receiver;
    ASSERT_EQ (load (receiver, name).errorCode, MediaLoader::noError);

    EXPECT_TRUE (MediaLoader::getInstance()->fitsInMemory (26460000));
    // The percentage is static, so it holds for the whole process. At 0 not even a size of 1 fits,
    // and the one-second file has to be streamed.
    MediaLoader::setMemoryPercentage (0);
    EXPECT_FALSE (MediaLoader::getInstance()->fitsInMemory (1));
    auto* reader = receiver.reader.release();
    int code = -1;
    auto* extended = MediaLoader::getInstance()->createExtendedReader ({}, reader, code, false, -1, 0, -1);
    // Set again before the first ASSERT that follows, because a failing ASSERT leaves the test and
    // would keep later tests at a budget of 0.
    MediaLoader::setMemoryPercentage (60);

    ASSERT_NE (extended, nullptr);
    EXPECT_NE (dynamic_cast<ombra::ExtendedStreamedAudioFormatReader*> (extended), nullptr);
    MediaLoader::getInstance()->disposeReader (extended);
}

TEST (MediaLoader, SectionsAreCutFromOneSharedReaderAndRefusedBeyondTheEnd)
{
    MediaFiles files;
    const auto name = files.wav ("sections.wav", 44100);
    Receiver first, second, beyond, silentClip;

    ASSERT_EQ (load (first, name, 100, 500).errorCode, MediaLoader::noError);
    auto* firstSection = dynamic_cast<ombra::DecoratedAudioSubsectionReader*> (first.reader.get());
    ASSERT_NE (firstSection, nullptr);
    // At 44.1 kHz, 500 ms are 22050 samples and a start at 100 ms is sample 4410.
    EXPECT_EQ (firstSection->lengthInSamples, 22050);
    EXPECT_EQ (firstSection->getStartSample(), 4410);

    ASSERT_EQ (load (second, name, 200, 100).errorCode, MediaLoader::noError);
    auto* secondSection = dynamic_cast<ombra::DecoratedAudioSubsectionReader*> (second.reader.get());
    ASSERT_NE (secondSection, nullptr);
    EXPECT_EQ (secondSection->getSourceReader(), firstSection->getSourceReader());

    // The reader a silent clip made is given up for the shared one, not leaked.
    const auto silentReaders = ombra::SilentAudioReader::liveInstances.load();
    ASSERT_EQ (load (silentClip, name, 0, 300, false).errorCode, MediaLoader::noError);
    // Without sound, the request for 0 to 300 ms yields the shared whole-file reader itself, not a
    // section of it.
    EXPECT_EQ (silentClip.reader.get(), firstSection->getSourceReader());
    EXPECT_EQ (ombra::SilentAudioReader::liveInstances.load(), silentReaders);

    // The section would end at 800 + 500 = 1300 ms, but the file lasts 1000 ms.
    EXPECT_EQ (load (beyond, name, 800, 500).errorCode, MediaLoader::invalidFile);
    EXPECT_EQ (beyond.reader, nullptr);
    EXPECT_TRUE (beyond.errorText.startsWith ("Invalid File: ")) << beyond.errorText;

    // A pad playing the first section shares it with the next pad asking for the same section.
    auto* section = first.reader.release();
    int code = -1;
    auto* playing = MediaLoader::getInstance()->createExtendedReader (name, section, code, false, 100, 500, -1);
    ASSERT_NE (playing, nullptr);
    Receiver samePad;
    EXPECT_EQ (load (samePad, name, 100, 500).reader.get(), playing);

    // These four holders lean on the whole file's reader, directly or through a section, so its
    // name can be expected to vanish only after the last of them is given back.
    samePad.reader.reset();
    MediaLoader::getInstance()->disposeReader (playing);
    second.reader.reset();
    silentClip.reader.reset();
    EXPECT_FALSE (ombra::MediaFormatTrasher::getInstance()->isRegistered (name));
}

TEST (MediaLoader, APadsSourceCarriesItsSectionAndGivesItsReaderBack)
{
    MediaFiles files;
    const auto name = files.wav ("source.wav", 44100);
    Receiver section, silentClip;
    ASSERT_EQ (load (section, name, 100, 500).errorCode, MediaLoader::noError);
    // The address is never contacted: without sound, a name that cannot be opened gets silence of
    // the length asked for.
    ASSERT_EQ (load (silentClip, "http://127.0.0.1:9/silent.wav", -1, 300, false).errorCode, MediaLoader::noError);
    auto& loader = *MediaLoader::getInstance();
    int code = -1;

    auto* reader = section.reader.release();
    std::unique_ptr<ombra::MediaSource> source (loader.createMediaSource (name, reader, code, false, true, 100, 500, -1));
    ASSERT_NE (source, nullptr);
    double start = 0, length = 0, rate = 0;
    EXPECT_TRUE (source->getMediaSection (start, length, rate));
    EXPECT_EQ (start, 100.0);
    EXPECT_EQ (length, 500.0);
    EXPECT_FALSE (source->isSilentMedia());
    // A section is registered under a key made from name, start and length, apart from the whole
    // file's entry under the plain name.
    EXPECT_TRUE (ombra::MediaFormatTrasher::getInstance()->isRegistered (MediaLoader::readerKey (name, 100, 500)));

    auto* silentReader = silentClip.reader.release();
    std::unique_ptr<ombra::MediaSource> silence (loader.createMediaSource ({}, silentReader, code, true, false, -1, 300, -1));
    ASSERT_NE (silence, nullptr);
    EXPECT_TRUE (silence->isSilentMedia());

    // The reader parameter is taken by reference, so null needs a variable. Without a reader there
    // is no source, and the code says so.
    juce::AudioFormatReader* none = nullptr;
    EXPECT_EQ (loader.createMediaSource (name, none, code, false, false, -1, 0, -1), nullptr);
    EXPECT_EQ (code, MediaLoader::unspecifiedError);

    // Destroying the source gives its reader back, which must clear both the section's key and the
    // file name beneath it.
    source.reset();
    EXPECT_FALSE (ombra::MediaFormatTrasher::getInstance()->isRegistered (MediaLoader::readerKey (name, 100, 500)));
    EXPECT_FALSE (ombra::MediaFormatTrasher::getInstance()->isRegistered (name));
}

TEST (MediaLoader, OggVorbisIsDecodedByFfmpeg)
{
    MediaFiles files;
    const auto wav = files.wav ("tone.wav", 44100);
    const auto ogg = files.folder.getChildFile ("tone.ogg").getFullPathName();
    juce::ChildProcess encoder;
    ASSERT_TRUE (encoder.start (juce::StringArray { "ffmpeg", "-v", "error", "-y", "-i", wav, "-c:a", "libvorbis", ogg }, 0));
    ASSERT_TRUE (encoder.waitForProcessToFinish (60000));

    std::unique_ptr<ombra::ExtendedAudioFormatReader, void (*) (ombra::ExtendedAudioFormatReader*)> reader (
        MediaLoader::getInstance()->createStreamedReader (ogg, false),
        [] (ombra::ExtendedAudioFormatReader* r) { MediaLoader::getInstance()->disposeReader (r); });
    ASSERT_NE (reader, nullptr);
    // JUCE can decode Ogg Vorbis too, so the format name of the reader underneath is what tells
    // which decoder opened the file.
    EXPECT_EQ (reader->getDecoratedReader()->getFormatName(), "Seekable UMC file");
    EXPECT_EQ (reader->lengthInSamples, 44100);
}

TEST (MediaLoader, UnreadableFilesGiveTheDecodersReason)
{
    MediaFiles files;
    juce::MemoryBlock junk;

    // Appends the first stored byte of i, on a little-endian machine its low byte: 0 to 255,
    // sixteen times over.
    for (int i = 0; i < 4096; ++i)
        junk.append (&i, 1);

    const juce::String names[] = { files.bytes ("junk.mp3", junk), files.bytes ("junk.m4a", junk),
                                   files.bytes ("empty.wav", {}) };

    for (const auto& name : names)
    {
        Receiver receiver;
        EXPECT_EQ (load (receiver, name).errorCode, MediaLoader::unknownFormat) << name;
        EXPECT_EQ (receiver.reader, nullptr);
        EXPECT_TRUE (receiver.errorText.startsWith ("Unknown Format")) << receiver.errorText;

        // The empty WAV is held only to the prefix; the other two must have further text after it.
        if (! name.endsWith (".wav"))
        {
            EXPECT_GT (receiver.errorText.length(), juce::String ("Unknown Format").length()) << name;
        }
    }
}

TEST (MediaLoader, CancelledLoadsNeverDeliver)
{
    MediaFiles files;
    const auto name = files.wav ("cancelled.wav", 4410);
    auto& loader = *MediaLoader::getInstance();
    Receiver queued, posted;
    int code = 0;
    bool silent = false, sectioned = false;
    juce::int64 queuedKey = 0, postedKey = 0, none = 0;

    loader.createReader (name, code, false, silent, sectioned, -1, 0, true, &queued, queuedKey);
    // Nothing pumps the message loop before runPostedMessages() below, so a result that slips past
    // either cancellation would be delivered there and counted.
    loader.cancelJobs (queuedKey);
    loader.createReader (name, code, false, silent, sectioned, -1, 0, true, &posted, postedKey);
    // Equal keys would let one cancellation hit the other load.
    EXPECT_NE (queuedKey, postedKey);

    // A waiting load runs after both on the one loading thread: the second result is then on its way
    // to the message thread when it is cancelled.
    std::unique_ptr<juce::AudioFormatReader> waited (loader.createReader (name, code, false, silent, sectioned, -1, 0,
                                                                          true, nullptr, none));
    ASSERT_NE (waited, nullptr);
    loader.cancelJobs (postedKey);

    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (queued.calls + posted.calls, 0);
}

TEST (MediaLoader, WaitingCallersOnSeveralThreadsGetTheirOwnReaders)
{
    MediaFiles files;
    std::vector<juce::String> names;

    // The files hold 1000, 2000, 3000 and 4000 samples, so a reader handed to the wrong caller
    // shows by its length.
    for (int i = 0; i < 4; ++i)
        names.push_back (files.wav ("length" + juce::String (i) + ".wav", 1000 * (i + 1)));

    // Sized before the threads start. Each thread writes only its own element, so no lock is
    // needed.
    std::vector<juce::int64> lengths (names.size(), -1);
    std::vector<std::thread> callers;

    for (size_t i = 0; i < names.size(); ++i)
        callers.emplace_back ([&, i]
                              {
                                  for (int round = 0; round < 5; ++round)
                                  {
                                      int code = 0;
                                      bool silent = false, sectioned = false;
                                      juce::int64 key = 0;
                                      // With no callback the call waits and returns the reader to
                                      // its caller, who owns it alone and deletes it plainly.
                                      std::unique_ptr<juce::AudioFormatReader> reader (
                                          MediaLoader::getInstance()->createReader (names[i], code, false, silent, sectioned,
                                                                                    -1, 0, true, nullptr, key));
                                      // -2 marks a failure and sticks: if round 2 gets no reader,
                                      // rounds 3 to 5 cannot cover it up with a good length.
                                      lengths[i] = reader != nullptr && lengths[i] != -2 ? reader->lengthInSamples : -2;
                                  }
                              });

    // The lengths may be read only after the joins, which make the threads' writes visible here.
    for (auto& caller : callers)
        caller.join();

    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ (lengths[i], 1000 * ((juce::int64) i + 1)) << i;
}

} // namespace media_loader_test
