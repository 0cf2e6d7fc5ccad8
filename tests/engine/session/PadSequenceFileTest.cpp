/*
 * Checks the conversion between pad sequences and MIDI files in both directions, including damaged
 * input. Small helpers assemble MIDI bytes by hand, so a test controls each delta time, status
 * byte and declared length, and expectEvents compares the decoded events in order. Times in a
 * sequence count 500 ticks to a beat, so files with another resolution are expected back rescaled.
 * A last test has a separate MIDI library read a saved file and write one of its own, which
 * catches mistakes that the reader and writer might share.
 */
#include "engine/session/PadSequenceFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pad_sequence_file_tests
{

using marlowfen_engine::PadSequence;
using marlowfen_engine::PadSequenceEvent;
using marlowfen_engine::PadSequenceFile;
using Bytes = std::vector<std::uint8_t>;

/** A MIDI file with the given time format and raw track chunks. */
Bytes midiFile (int division, const std::vector<Bytes>& tracks, int headerLength = 6)
{
    // The argument headerLength changes only the declared length; six bytes of header data follow
    // regardless, which lets a test declare a wrong length. Division is stored high byte first, so
    // 960 becomes 3, 192. The track count fits one byte, so pass at most 255 tracks.
    Bytes out { 'M', 'T', 'h', 'd', 0, 0, 0, (std::uint8_t) headerLength, 0, 1, 0, (std::uint8_t) tracks.size(),
                (std::uint8_t) ((division >> 8) & 0xff), (std::uint8_t) (division & 0xff) };
    for (const auto& track : tracks)
    {
        // The chunk length is the track's true size, high byte first. A test that wants a false
        // length patches the finished bytes.
        const auto n = track.size();
        Bytes chunk { 'M', 'T', 'r', 'k', (std::uint8_t) (n >> 24), (std::uint8_t) (n >> 16), (std::uint8_t) (n >> 8), (std::uint8_t) n };
        out.insert (out.end(), chunk.begin(), chunk.end());
        out.insert (out.end(), track.begin(), track.end());
    }
    return out;
}

// Delta 0 followed by the end-of-track meta event. The midiFile helper does not add it, so a track
// without it is one that never declares its end.
const Bytes endOfTrack { 0x00, 0xff, 0x2f, 0x00 };

Bytes concat (std::vector<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert (out.end(), p.begin(), p.end());
    return out;
}

// An empty vector arrives as size 0 with a pointer that may be null, so the reader has to check
// the size before it touches the data.
std::optional<PadSequence> read (const Bytes& bytes) { return PadSequenceFile::read (bytes.data(), bytes.size()); }

struct Expected { int isOff; int pad; double time; };

void expectEvents (const PadSequence& sequence, const std::vector<Expected>& expected)
{
    // A fatal assertion in a helper leaves only the helper. It keeps the loop from indexing past
    // the shorter list, but the calling test carries on.
    ASSERT_EQ (sequence.events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (sequence.events[i].isOff, expected[i].isOff) << i;
        EXPECT_EQ (sequence.events[i].padIndex, expected[i].pad) << i;
        EXPECT_DOUBLE_EQ (sequence.events[i].timeTicks, expected[i].time) << i;
    }
}

TEST (PadSequenceFile, NotesStandForPadsByDigits)
{
    // The note is 12 plus the tens digit plus ten times the units digit: pad 37 gives 12 + 3 + 70
    // = 85, and pad 10 gives 12 + 1 + 0 = 13. Pads 0 to 99 thus fill notes 12 to 111 exactly, and
    // anything outside either range maps to -1.
    struct Case { int pad, note; };
    for (const auto c : { Case { 0, 12 }, Case { 10, 13 }, Case { 1, 22 }, Case { 37, 85 }, Case { 99, 111 } })
    {
        EXPECT_EQ (PadSequenceFile::noteForPad (c.pad), c.note) << c.pad;
        EXPECT_EQ (PadSequenceFile::padForNote (c.note), c.pad) << c.note;
    }

    for (const int note : { -1, 0, 5, 11, 112, 127, 300 })
        EXPECT_EQ (PadSequenceFile::padForNote (note), -1) << note;
    for (const int pad : { -1, 100, 1000 })
        EXPECT_EQ (PadSequenceFile::noteForPad (pad), -1) << pad;
}

TEST (PadSequenceFile, SavedSequenceReadsBackWithItsLength)
{
    const auto folder = test_support::createUniqueTempFolder ("padseq");
    const auto file = folder.getChildFile ("take.mid");
    // The length is given in beats: 4 beats of 500 ticks read back as 2000.
    PadSequence sequence (4.0);
    sequence.events.push_back ({ 0, true, false, 37, 0.0 });
    sequence.events.push_back ({ 1, true, false, 37, 250.0 });

    ASSERT_TRUE (PadSequenceFile::save (file, sequence));
    const auto back = PadSequenceFile::load (file);
    ASSERT_TRUE (back.has_value());
    EXPECT_DOUBLE_EQ (back->lengthTicks, 2000.0);
    expectEvents (*back, { { 0, 37, 0.0 }, { 1, 37, 250.0 } });

    // The file is what other music software expects: format 1, 500 ticks a beat, channel 2.
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    // The header takes bytes 0 to 13 and the track's name and length bytes 14 to 21. Byte 22 is
    // the first delta, a single byte because the hit is at time 0, so the event itself starts at
    // 23: note-on for channel 2, the note of pad 37, full velocity.
    const auto* b = static_cast<const std::uint8_t*> (bytes.getData());
    EXPECT_EQ (b[9], 1);
    EXPECT_EQ ((b[12] << 8) | b[13], 500);
    EXPECT_EQ (b[23], 0x91);
    EXPECT_EQ (b[24], 85);
    EXPECT_EQ (b[25], 127);

    // The parent folder does not exist; save reports failure instead of creating it.
    EXPECT_FALSE (PadSequenceFile::save (folder.getChildFile ("missing/folder/take.mid"), sequence));
    folder.deleteRecursively();
}

TEST (PadSequenceFile, ReadsWhatOtherSoftwareWrites)
{
    // 960 ticks a beat: a hit on note 13 (pad 10) at 960, a note-on of velocity 0 as its release at
    // 1920, running status for a hit on note 22 (pad 1) at the same time, events that carry no pad
    // (channel 1, note 5, a controller, a meta text, a system-exclusive block) and the end at 3840.
    const auto file = midiFile (960, { concat ({
        { 0x00, 0xff, 0x01, 0x03, 'a', 'b', 'c' },
        { 0x00, 0xf0, 0x02, 0x7e, 0xf7 },
        { 0x87, 0x40, 0x91, 13, 100 },          // delta 960
        { 0x87, 0x40, 0x91, 13, 0 },             // delta 960, velocity 0
        { 0x00, 22, 90 },                        // running status
        { 0x00, 0x90, 14, 100 },                 // channel 1
        { 0x00, 0x91, 5, 100 },                  // note 5
        { 0x00, 0xb1, 7, 100 },                  // controller
        { 0x00, 0xc1, 3 },                       // programme change: one data byte
        { 0x8f, 0x00, 0xff, 0x2f, 0x00 } }) }); // end after a delta of 1920

    const auto sequence = read (file);
    ASSERT_TRUE (sequence.has_value());
    // Deltas hold seven bits a byte, so 0x87 0x40 is 7 * 128 + 64 = 960 file ticks, which become
    // 500 here. The end at 3840 becomes 2000.
    const double scale = 500.0 / 960.0;
    EXPECT_DOUBLE_EQ (sequence->lengthTicks, 3840 * scale);
    // At the same time hits come before releases.
    expectEvents (*sequence, { { 0, 10, 960 * scale }, { 0, 1, 1920 * scale }, { 1, 10, 1920 * scale } });
}

TEST (PadSequenceFile, DamagedOrForeignBytesNeverReadPastTheirEnd)
{
    const Bytes hit { 0x00, 0x91, 12, 127 };
    // The track is 12 bytes: a hit, its release 16 ticks later and the end mark, four bytes each.
    // Cutting five bytes therefore removes the end mark and the release's velocity, leaving the
    // hit as the only complete event.
    const auto good = midiFile (500, { concat ({ hit, { 0x10, 0x81, 12, 0 }, endOfTrack }) });

    // An events value of -1 means that read returns nothing at all, while 0 means a sequence
    // without events. A bad header gives the first; damage inside a track keeps the events decoded
    // before it.
    struct Case { const char* name; Bytes bytes; int events; };
    // Byte 18 is the highest byte of the track length, so 0x7f there declares far more than the
    // file holds, and both events are still expected. The MIDI format allows four bytes for a
    // variable length, so a fifth ends the track. The oversized meta event declares 33554431
    // bytes.
    std::vector<Case> cases {
        { "empty", {}, -1 },
        { "header only", Bytes (good.begin(), good.begin() + 14), -1 },
        { "header cut short", Bytes (good.begin(), good.begin() + 10), -1 },
        { "header length below 6", midiFile (500, { endOfTrack }, 4), -1 },
        { "frame-based time format", midiFile (-7936, { concat ({ hit, endOfTrack }) }), -1 },
        { "time format 0", midiFile (0, { concat ({ hit, endOfTrack }) }), -1 },
        { "not a MIDI file", Bytes { 'R', 'I', 'F', 'F', 0, 0, 0, 4, 'W', 'A', 'V', 'E' }, -1 },
        { "junk after a whole file", concat ({ good, Bytes (37, 0xee) }), 2 },
        { "track cut inside an event", Bytes (good.begin(), good.end() - 5), 1 },
        { "track length far beyond the file", [&] { auto b = good; b[18] = 0x7f; return b; }(), 2 },
        { "variable length of five bytes", midiFile (500, { concat ({ hit, { 0x81, 0x81, 0x81, 0x81, 0x01, 0x81, 12, 0 } }) }), 1 },
        { "meta length beyond the track", midiFile (500, { concat ({ hit, { 0x00, 0xff, 0x01, 0x8f, 0xff, 0xff, 0x7f } }) }), 1 },
        { "running status before any status", midiFile (500, { Bytes { 0x00, 12, 127 } }), 0 },
        { "undefined system status", midiFile (500, { concat ({ hit, { 0x00, 0xf4, 0x00 } }) }), 1 },
    };

    for (const auto& c : cases)
    {
        // A copy of exactly the case's size: AddressSanitizer sees any read beyond it.
        const auto sequence = read (c.bytes);
        EXPECT_EQ (sequence.has_value(), c.events >= 0) << c.name;
        if (sequence.has_value())
        {
            EXPECT_EQ ((int) sequence->events.size(), c.events) << c.name;
        }
    }
}

TEST (PadSequenceFile, TrackWithoutEndLastsToItsLatestEventInAnyTrack)
{
    // At 250 ticks a beat each file tick counts double. The first track's release at 0x64 = 100
    // lands at 200, and the second track's hit at 128 + 72 = 200 lands at 400. That hit sets the
    // length although it is not among the expected events.
    const auto file = midiFile (250, { Bytes { 0x00, 0x91, 12, 127, 0x64, 0x81, 12, 0 },
                                       Bytes { 0x81, 0x48, 0x91, 12, 127 } }); // second track: 200 ticks
    const auto sequence = read (file);
    ASSERT_TRUE (sequence.has_value());
    EXPECT_DOUBLE_EQ (sequence->lengthTicks, 400.0);
    expectEvents (*sequence, { { 0, 0, 0.0 }, { 1, 0, 200.0 } });
}

TEST (PadSequenceFile, OversizedFilesAreRefusedUnread)
{
    Bytes huge = midiFile (500, { endOfTrack });
    // The bytes start as a valid file and trailing junk alone is tolerated, so only the size, one
    // byte over the limit, can cause the refusal.
    huge.resize ((std::size_t) PadSequenceFile::maxFileBytes + 1, 0);
    EXPECT_FALSE (read (huge).has_value());

    const auto folder = test_support::createUniqueTempFolder ("padseq");
    const auto file = folder.getChildFile ("huge.mid");
    file.replaceWithData (huge.data(), huge.size());
    EXPECT_FALSE (PadSequenceFile::load (file).has_value());
    EXPECT_FALSE (PadSequenceFile::load (folder.getChildFile ("absent.mid")).has_value());
    folder.deleteRecursively();
}

TEST (PadSequenceFile, WritingKeepsListOrderAndSkipsWhatHasNoNote)
{
    PadSequence sequence (1.0);
    // MIDI stores the distance from the previous event, which cannot be negative, so an event
    // earlier than its predecessor is written at the predecessor's time. The release at 100, the
    // hit without a time and the one at -50 all land at 300, and pad 150 is left out because it
    // has no note.
    sequence.events.push_back ({ 0, true, false, 2, 300.0 });
    sequence.events.push_back ({ 1, true, false, 2, 100.0 });         // earlier than the one before it
    sequence.events.push_back ({ 0, true, false, 150, 10.0 });        // no such pad
    sequence.events.push_back ({ 0, true, false, 3, std::nan ("") }); // no time
    sequence.events.push_back ({ 0, true, false, 4, -50.0 });
    // An infinite length cannot be written, so the end falls on the last event, at 300.
    sequence.lengthTicks = std::numeric_limits<double>::infinity();

    const auto bytes = PadSequenceFile::write (sequence);
    const auto back = PadSequenceFile::read (bytes.getData(), bytes.getSize());
    ASSERT_TRUE (back.has_value());
    // Read back sorted by time: the release moved up to the hit's time, after it; the others at 300.
    expectEvents (*back, { { 0, 2, 300.0 }, { 0, 3, 300.0 }, { 0, 4, 300.0 }, { 1, 2, 300.0 } });
    EXPECT_DOUBLE_EQ (back->lengthTicks, 300.0);
}

// Another MIDI library reads what is saved and writes what is loaded: hits on channel 2 at their
// times, the end at the sequence's length, and its own file of 960 ticks a beat read back rescaled.
TEST (PadSequenceFile, FilesOfAnotherMidiLibraryRoundTrip)
{
    const auto folder = test_support::createUniqueTempFolder ("padseq");
    const auto saved = folder.getChildFile ("saved.mid"), written = folder.getChildFile ("written.mid");
    PadSequence sequence (2.0);
    sequence.events.push_back ({ 0, true, false, 37, 0.0 });
    sequence.events.push_back ({ 0, true, false, 1, 250.0 });
    sequence.events.push_back ({ 1, true, false, 37, 500.0 });
    ASSERT_TRUE (PadSequenceFile::save (saved, sequence));

    // Debian's python3 is the one with the mido package, whatever python3 comes first on the path.
    juce::ChildProcess python;
    // The script receives the saved file as its first argument and the file to write as its
    // second. Its error stream is captured along with its output, so a Python traceback appears in
    // the failure message below.
    ASSERT_TRUE (python.start (juce::StringArray { "/usr/bin/python3", "-c", R"(
import mido, sys
saved = mido.MidiFile (sys.argv[1])
print (saved.type, saved.ticks_per_beat, len (saved.tracks))
now = 0
for message in saved.tracks[0]:
    now += message.time
    if message.type in ('note_on', 'note_off'):
        print (message.type, message.channel, message.note, message.velocity, now)
    elif message.type == 'end_of_track':
        print ('end', now)
out = mido.MidiFile (type=0, ticks_per_beat=960)
track = mido.MidiTrack()
track.append (mido.Message ('note_on', channel=1, note=85, velocity=100, time=960))
track.append (mido.Message ('note_on', channel=1, note=85, velocity=0, time=480))
track.append (mido.MetaMessage ('end_of_track', time=480))
out.tracks.append (track)
out.save (sys.argv[2])
)", saved.getFullPathName(), written.getFullPathName() }, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    // Reading comes before waiting, so the child cannot stall on a full output pipe while the test
    // waits for it to exit.
    const auto output = python.readAllProcessOutput();
    ASSERT_TRUE (python.waitForProcessToFinish (60000));
    ASSERT_EQ (python.getExitCode(), 0u) << output;

    // The first line holds format, ticks a beat and track count. The mido package numbers channels
    // from 0, so its channel 1 is channel 2 elsewhere. The 2.0 beats put the end at 1000.
    EXPECT_EQ (juce::StringArray::fromLines (output.trim()),
               (juce::StringArray { "1 500 1", "note_on 1 85 127 0", "note_on 1 22 127 250", "note_off 1 85 0 500", "end 1000" }));

    const auto back = PadSequenceFile::load (written);
    ASSERT_TRUE (back.has_value());
    EXPECT_DOUBLE_EQ (back->lengthTicks, 1000.0);
    // The deltas 960, 480 and 480 add up to 960, 1440 and 1920, which rescale to 500, 750 and
    // 1000. The second note-on has velocity 0 and must come back as a release.
    expectEvents (*back, { { 0, 37, 500.0 }, { 1, 37, 750.0 } });
    folder.deleteRecursively();
}

} // namespace pad_sequence_file_tests
