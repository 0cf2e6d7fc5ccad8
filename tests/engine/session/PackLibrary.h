/*
 * Fills a test library by inserting its rows directly and writing the WAV files they point to.
 * Rows are made from the parent down, because each needs the id returned for the one above: pack,
 * session and grid in addPack, then a track, then a pad that joins the track to a cell of the
 * grid. Columns and rows count from zero.
 */
#pragma once

#include "samples/Database.h"
#include "samples/SampleGrid.h"
#include "samples/SamplePack.h"
#include "samples/SamplePackColumn.h"
#include "samples/SamplePad.h"
#include "samples/SampleSession.h"
#include "samples/SampleTrack.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>

namespace session_tests
{

/** Fills a library with generated clips and packs, row by row as the pack import would. */
class PackLibrary
{
public:
    // The ids of the three rows addPack inserts; -1 until a row is made.
    struct Pack
    {
        juce::int64 pack = -1, session = -1, grid = -1;
    };

    // The database is kept by reference and must outlive this object.
    PackLibrary (samples::Database& libraryToFill, const juce::File& folderForClips)
        : database (libraryToFill), clipFolder (folderForClips) {}

    /** A 16-bit stereo WAV of a quiet sine, written once. */
    static juce::File writeClip (const juce::File& file, double seconds, double rate = 48000.0)
    {
        // An existing file is returned as it is, whatever length or rate is asked for. Use a new
        // name for a clip of another length, or its track row will state a duration the file does
        // not have.
        if (file.existsAsFile())
            return file;

        file.getParentDirectory().createDirectory();
        // At least one frame, so a duration of 0 still gives a clip with a sample in it; 0.1 s at
        // 48000 Hz gives 4800.
        const int length = juce::jmax (1, (int) (seconds * rate));
        juce::AudioBuffer<float> buffer (2, length);

        for (int i = 0; i < length; ++i)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, i, 0.25f * std::sin ((float) i * 0.05f));

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 2, 16, {}, 0));

        if (writer != nullptr)
        {
            // A writer that was made owns the stream and deletes it, so the pointer here must let
            // go or it would be deleted twice. Without a writer the stream stays with this
            // function, and the file is returned with no audio written.
            stream.release();
            writer->writeFromAudioSampleBuffer (buffer, 0, length);
        }

        return file;
    }

    juce::File clip (const juce::String& name, double seconds = 0.1) const
    {
        return writeClip (clipFolder.getChildFile (name + ".wav"), seconds);
    }

    // The path is stored without looking at the file, so a row may name one that does not exist.
    // Without a name the file's own is used: "hat.wav" gives "hat".
    juce::int64 addTrack (const juce::String& storedPath, double durationSeconds, int mediaType = samples::SampleTrack::audio,
                          double bpm = 120.0, int beats = 4, const juce::String& name = {})
    {
        return database.insertOrFail (samples::SampleTrack::tableName,
                                      { { "name", name.isNotEmpty() ? name : juce::File (storedPath).getFileNameWithoutExtension() },
                                        { "filePath", storedPath }, { "duration", durationSeconds }, { "bpm", bpm },
                                        { "beats", beats }, { "mediaTypeId", mediaType } });
    }

    juce::int64 addClipTrack (const juce::String& name, double seconds = 0.1, double bpm = 120.0, int beats = 4)
    {
        return addTrack (clip (name, seconds).getFullPathName(), seconds, samples::SampleTrack::audio, bpm, beats, name);
    }

    // Makes a pack with one default session and one grid of type 0, still without pads. The
    // product id follows the name, so "Focus" becomes "test.Focus".
    Pack addPack (const juce::String& name, double columns, double rows, double bpm = 120.0)
    {
        Pack made;
        made.pack = database.insertOrFail (samples::SamplePack::tableName,
                                           { { "name", name }, { "bpm", bpm }, { "productId", "test." + name },
                                             { "quantize", 1.0 }, { "drumQuantize", 0.5 } });
        made.session = database.insertOrFail (samples::SampleSession::tableName,
                                              { { "samplePackId", made.pack }, { "isDefault", true },
                                                { "columnCount", columns }, { "rowCount", rows } });
        made.grid = addGrid (made.session, 0);
        return made;
    }

    // For a further grid in a session, besides the one addPack makes.
    juce::int64 addGrid (juce::int64 session, int gridType)
    {
        return database.insertOrFail (samples::SampleGrid::tableName, { { "sampleSessionId", session }, { "gridType", gridType } });
    }

    juce::int64 addColumn (juce::int64 session, int column, double level, bool mute, int colour)
    {
        return database.insertOrFail (samples::SamplePackColumn::tableName,
                                      { { "sampleSessionId", session }, { "columnNo", column }, { "level", level },
                                        { "isMute", mute }, { "colorId", colour } });
    }

    // The cell is not compared here with the pack's size or with pads added before; that is left
    // to the caller.
    juce::int64 addPad (juce::int64 grid, juce::int64 track, int column, int row, int playMode = 0)
    {
        return database.insertOrFail (samples::SamplePad::tableName,
                                      { { "sampleGridId", grid }, { "sampleTrackId", track }, { "columnNo", column },
                                        { "rowNo", row }, { "playModeId", playMode } });
    }

    /** A pack whose columns x rows session holds one generated clip per cell, named "<pack> c<column>r<row>". */
    Pack addFilledPack (const juce::String& name, int columns, int rows)
    {
        auto made = addPack (name, columns, rows);

        // The clip's file is named after its cell, so a second pack of the same name reuses the
        // files of the first.
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                addPad (made.grid, addClipTrack (cellName (name, c, r)), c, r);

        return made;
    }

    // Counted from zero: column 1, row 0 of "A" is "A c1r0".
    static juce::String cellName (const juce::String& pack, int column, int row)
    {
        return pack + " c" + juce::String (column) + "r" + juce::String (row);
    }

    samples::Database& database;
    const juce::File clipFolder;
};

} // namespace session_tests
