/*
 * Finds or builds the reader for one request, trying the cheapest source first: a shared reader
 * for this very section, then the video and picture formats, silence when no audio is wanted, a
 * shared reader of the whole media, and last the loader's general open. Until it is returned, the
 * reader belongs to createReader, so a stop, an empty result or a refused section releases it
 * before null is returned. cutToSection comes last and takes that ownership over.
 */
#include "engine/media/AsyncCreateFullReader.h"

#include "engine/media/MediaLoader.h"
#include "ombra/media/DecoratedAudioSubsectionReader.h"
#include "ombra/media/ExtendedAudioFormatReader.h"
#include "ombra/media/ImageAudioFormat.h"
#include "ombra/media/MediaFormatTrasher.h"
#include "ombra/media/MediaProbe.h"
#include "ombra/media/SilentAudioReader.h"

#include <cmath>
#include <limits>

namespace marlowfen_engine
{

juce::AudioFormatReader* AsyncCreateFullReader::createReader (Result& result)
{
    auto& trasher = *ombra::MediaFormatTrasher::getInstance();

    // Looked up by name and section together; the later lookup by name alone finds the whole
    // media, which still has to be cut.
    if (auto* shared = trasher.findAndRetain (MediaLoader::readerKey (request.name, request.sectionStartMs,
                                                                       request.sectionLengthMs)))
        return shared;

    juce::AudioFormatReader* reader = nullptr;
    const auto file = localFile();

    if (request.tryVideoAndPictureFormats && file != juce::File())
        reader = openVideoOrPicture (file, result);

    if (reader == nullptr && ! request.useAudio)
        reader = new ombra::SilentAudioReader ((int) juce::jlimit (0.0, (double) std::numeric_limits<int>::max(),
                                                                   request.sectionLengthMs));

    if (stopHere (reader, result))
        return nullptr;

    // A section of a file another pad plays whole is cut from that pad's reader.
    if (request.sectionStartMs >= 0)
    {
        if (auto* whole = trasher.findAndRetain (request.name))
        {
            // A reader made by the video, picture or silence step is given back before the shared
            // one takes its place.
            MediaLoader::releaseReader (reader);
            reader = whole;
        }
    }

    if (reader == nullptr && file != juce::File())
        reader = loader.openFile (file, result.decoderError);

    if (stopHere (reader, result))
        return nullptr;

    if (reader == nullptr || reader->lengthInSamples <= 0)
    {
        MediaLoader::releaseReader (reader);
        result.errorCode = MediaLoader::unknownFormat;
        return nullptr;
    }

    return cutToSection (reader, result);
}

juce::AudioFormatReader* AsyncCreateFullReader::openVideoOrPicture (const juce::File& file, Result& result)
{
    auto& video = loader.getVideoFormat();

    if (video.canHandleFile (file))
        if (auto* reader = loader.openWith (video, file, result.decoderError))
            return reader;

    // Reached only when the video format gave no reader. A null returned from here on is not yet a
    // failure: createReader still tries silence, a shared reader and openFile.
    auto& picture = loader.getPictureFormat();
    const auto probe = media::MediaProbe::of (file);

    // A clip without a sound track of its own (most visual loops, animated pictures) is heard as
    // silence as long as its pictures, so that it plays, loops and follows the clock as any clip.
    if (probe.hasPicture && probe.moving && ! probe.hasSound)
    {
        // The length is in whole milliseconds and at least 1: 2.5 s gives 2500, and 0.0004 s
        // rounds to 0 and is raised to 1.
        if (probe.seconds > 0.0)
            return new ombra::SilentAudioReader ((int) juce::jlimit (1.0, (double) std::numeric_limits<int>::max(),
                                                                     std::round (probe.seconds * 1000.0)));

        result.decoderError = "The clip's length is unknown";
        return nullptr;
    }

    if (! probe.playable)
        result.decoderError = probe.problem;

    if (! picture.canHandleFile (file) || ! probe.hasPicture || probe.moving)
        return nullptr;

    // A still picture has no length of its own, so a given section length sets it: 5000 ms makes a
    // reader of 5 s.
    if (request.sectionLengthMs > 0)
        return ombra::ImageAudioFormat::createImageReader (request.sectionLengthMs / 1000.0);

    return loader.openWith (picture, file, result.decoderError);
}

juce::AudioFormatReader* AsyncCreateFullReader::cutToSection (juce::AudioFormatReader* reader, Result& result)
{
    if (! (request.sectionStartMs >= 0 && request.sectionLengthMs > 0 && request.useAudio))
        return reader;

    // Both are rounded down to whole samples: at 44100 Hz, a start of 1500 ms and a length of 250
    // ms give sample 66150 and 11025 samples, which needs media of at least 77175 samples.
    const auto start = std::floor (reader->sampleRate * request.sectionStartMs / 1000.0);
    const auto count = std::floor (reader->sampleRate * request.sectionLengthMs / 1000.0);

    if (count <= 0)
        return reader;

    // A section that ends after the media is refused rather than played as the whole media.
    if (! (start + count <= (double) reader->lengthInSamples))
    {
        MediaLoader::releaseReader (reader);
        result.errorCode = MediaLoader::invalidFile;
        result.decoderError = "The section ends after the end of the media";
        return nullptr;
    }

    auto* extended = dynamic_cast<ombra::ExtendedAudioFormatReader*> (reader);

    // A reader not yet of the extended type is wrapped and offered to the trasher under the plain
    // name, where the lookup by name in createReader can find it for other sections.
    if (extended == nullptr)
    {
        extended = new ombra::ExtendedStreamedAudioFormatReader (reader, true);
        // Remembers this load's own wrapper: when share returns false it is disposed of, while the
        // cut goes on with extended, which relies on share having put another reader there.
        auto* made = extended;

        if (! ombra::MediaFormatTrasher::getInstance()->share (request.name, extended))
            ombra::MediaFormatTrasher::getInstance()->dispose (made);
    }

    return new ombra::DecoratedAudioSubsectionReader (extended, (juce::int64) start, (juce::int64) count);
}

} // namespace marlowfen_engine
