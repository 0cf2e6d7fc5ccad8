/*
 * Makes library artwork from a decoded picture or from picture files, stored in the sample artwork
 * folder under a name hashed from the media path.
 */
#include "engine/packs/ImportContext.h"

#include "samples/ArtworkFiles.h"
#include "samples/LibraryEnvironment.h"

namespace marlowfen_engine
{

juce::String ImportContext::createArtworkFromPicture (const juce::Image& picture, const juce::String& mediaPath, bool overwrite)
{
    // The name depends on the path text, not on the picture, so the same media must come with the
    // same form of its path, stored or full, to reach its earlier artwork.
    return samples::ArtworkFiles::createFromImage (samples::getSampleArtworkFolder(), picture, juce::String (mediaPath.hashCode64()),
                                                   overwrite);
}

juce::String ImportContext::createArtworkFromFiles (const juce::File& pictureFile, const juce::String& mediaPath, bool overwrite,
                                                    const juce::File& thumbnailFile)
{
    // Copied bytes would reach the library's unbounded picture reader later: decode here, with bounds.
    const auto picture = ImportAnalyser::loadPicture (pictureFile);
    const auto thumbnail = ImportAnalyser::loadPicture (thumbnailFile);
    return samples::ArtworkFiles::createFromImage (samples::getSampleArtworkFolder(), picture, juce::String (mediaPath.hashCode64()),
                                                   overwrite, thumbnail);
}

} // namespace marlowfen_engine
