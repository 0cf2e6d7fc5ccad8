/*
 * Chooses the concrete decoder class for a uri and words the log line that both kinds share for a
 * damaged file.
 */
#include "video/media/SourceVideoServer.h"

#include "base/vice/TextUtilities.h"
#include "ombra/media/WebpAnimation.h"
#include "video/media/SourceVideoServerWebp.h"
#include "video/media/SourceVideoServerZtVideo.h"

namespace video
{

bool SourceVideoServer::isAnimatedWebp (const std::string& uri)
{
    // Text that is not valid UTF-8 or not an absolute path is answered false before a juce::File
    // is made, since that class expects an absolute path. Such a uri, a web address for example,
    // goes to the FFmpeg server.
    const auto path = vice::textFromOutside (uri.data(), uri.size(), vice::InvalidUtf8::refuse);
    return path.has_value() && juce::File::isAbsolutePath (*path) && media::WebpAnimation::isAnimation (juce::File (*path));
}

std::unique_ptr<SourceVideoServer> SourceVideoServer::makeFor (const std::string& uri, int outputPixelFormat, int maxLines)
{
    if (isAnimatedWebp (uri))
        return std::make_unique<SourceVideoServerWebp> (outputPixelFormat, maxLines);
    return std::make_unique<SourceVideoServerZtVideo> (outputPixelFormat, nullptr, maxLines);
}

void SourceVideoServer::logDamage (const char* unnamedFile) const
{
    const auto path = getUri();
    const auto name = vice::isStrictlyValidUtf8 (path.data(), path.size()) ? juce::String::fromUTF8 (path.data(), (int) path.size())
                                                                            : juce::String (unnamedFile);
    juce::Logger::writeToLog ("video: " + name + " is damaged: where a picture cannot be decoded, the last good one stays");
}

} // namespace video
