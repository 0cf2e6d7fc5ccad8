#include "video/media/SourceVideoServer.h"

#include "base/vice/TextUtilities.h"
#include "ombra/media/WebpAnimation.h"
#include "video/media/SourceVideoServerWebp.h"
#include "video/media/SourceVideoServerZtVideo.h"

namespace video
{

bool SourceVideoServer::isAnimatedWebp (const std::string& uri)
{
    const auto path = vice::textFromOutside (uri.data(), uri.size(), vice::InvalidUtf8::refuse);
    return path.has_value() && juce::File::isAbsolutePath (*path) && media::WebpAnimation::isAnimation (juce::File (*path));
}

std::unique_ptr<SourceVideoServer> SourceVideoServer::makeFor (const std::string& uri, int outputPixelFormat, int maxLines)
{
    if (isAnimatedWebp (uri))
        return std::make_unique<SourceVideoServerWebp> (outputPixelFormat, maxLines);
    return std::make_unique<SourceVideoServerZtVideo> (outputPixelFormat, nullptr, maxLines);
}

} // namespace video
