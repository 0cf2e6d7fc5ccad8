/*
 * Makes test recordings with ffmpeg and examines media files with ffmpeg and ffprobe. All calls go
 * through run(), which reports success through its ok argument, and the other methods turn the
 * text or the written file into a result. Files made here live in a temporary folder that is
 * deleted with the object.
 */
#include "tests/remote_media/support/MediaTools.h"

#include "tests/support/TempFolder.h"

namespace remote_media_test
{

MediaTools::MediaTools() : folder (test_support::createUniqueTempFolder ("remote-media-transcode-"))
{
}

MediaTools::~MediaTools()
{
    folder.deleteRecursively();
}

juce::String MediaTools::run (const juce::StringArray& arguments, bool& ok)
{
    juce::ChildProcess process;
    // Cleared first, so that the early return below reports a failure.
    ok = false;

    if (! process.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return {};

    // The output is read to its end before the wait, because a child with a full pipe would block
    // and not exit.
    auto output = process.readAllProcessOutput();
    ok = process.waitForProcessToFinish (300000) && process.getExitCode() == 0;
    return ok ? output : juce::String();
}

juce::File MediaTools::generate (const juce::String& name, const juce::String& source, const juce::StringArray& extra) const
{
    juce::StringArray arguments { "ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", source };
    // ffmpeg applies options to the file that follows them, so the extra ones must come before the
    // output name.
    arguments.addArray (extra);
    arguments.add (file (name).getFullPathName());
    bool ok = false;
    run (arguments, ok);
    return ok ? file (name) : juce::File();
}

juce::MemoryBlock MediaTools::decodePcm (const juce::File& media) const
{
    const auto raw = file (media.getFileName() + ".raw");
    bool ok = false;
    // No rate or channel count is given, so those of the input are kept; each sample takes two
    // bytes.
    run ({ "ffmpeg", "-v", "error", "-y", "-i", media.getFullPathName(), "-f", "s16le", "-c:a", "pcm_s16le", raw.getFullPathName() }, ok);
    juce::MemoryBlock samples;

    if (ok)
        raw.loadFileAsData (samples);

    raw.deleteFile();
    return samples;
}

juce::String MediaTools::decodingErrors (const juce::File& media)
{
    bool ok = false;
    // -xerror makes ffmpeg stop with a failure at an error, and the null format discards what was
    // decoded. The failure text below keeps a failed run from looking like an empty, good result.
    const auto output = run ({ "ffmpeg", "-v", "error", "-xerror", "-i", media.getFullPathName(), "-f", "null", "-" }, ok);
    return ok ? output.trim() : "ffmpeg failed on " + media.getFullPathName();
}

juce::String MediaTools::probe (const juce::File& media, const juce::String& track, const juce::String& entry)
{
    bool ok = false;
    // nw=1:nk=1 leaves out the section wrappers and the keys, so the bare value remains.
    return run ({ "ffprobe", "-v", "error", "-select_streams", track, "-show_entries", entry, "-of", "default=nw=1:nk=1",
                  media.getFullPathName() }, ok).trim();
}

std::vector<juce::int64> MediaTools::videoFrameTimesMs (const juce::File& media)
{
    bool ok = false;
    const auto output = run ({ "ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "packet=pts_time",
                               "-of", "csv=p=0", media.getFullPathName() }, ok);
    juce::StringArray lines;
    lines.addLines (output);
    lines.removeEmptyStrings();
    std::vector<juce::int64> times;

    // ffprobe prints seconds, so "0.040000" becomes 40.
    for (auto& line : lines)
        times.push_back (juce::roundToInt (line.trim().getDoubleValue() * 1000.0));

    return times;
}

} // namespace remote_media_test
