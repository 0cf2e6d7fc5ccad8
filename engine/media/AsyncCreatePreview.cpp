/*
 * Opens the named local file, first with the video format when the request asks for it and
 * otherwise, or when that gives nothing, through openFile, then wraps the reader for streaming.
 * Each open is followed by a stop check, which releases what was opened. Sections and the trasher
 * play no part here.
 */
#include "engine/media/AsyncCreatePreview.h"

#include "engine/media/MediaLoader.h"
#include "ombra/media/ExtendedAudioFormatReader.h"

namespace marlowfen_engine
{

juce::AudioFormatReader* AsyncCreatePreview::createReader (Result& result)
{
    const auto file = localFile();

    if (file == juce::File())
    {
        result.errorCode = MediaLoader::fileNotFound;
        return nullptr;
    }

    juce::AudioFormatReader* reader = nullptr;

    if (request.tryVideoAndPictureFormats)
        reader = loader.openWith (loader.getVideoFormat(), file, result.decoderError);

    if (stopHere (reader, result))
        return nullptr;

    if (reader == nullptr)
        reader = loader.openFile (file, result.decoderError);

    if (stopHere (reader, result))
        return nullptr;

    if (reader == nullptr)
    {
        result.errorCode = MediaLoader::unknownFormat;
        return nullptr;
    }

    return new ombra::ExtendedStreamedAudioFormatReader (reader, true);
}

} // namespace marlowfen_engine
