#include "ombra/warp/PositionableAudioSourceConnector.h"

#include "ombra/sources/SilentPositionableAudioSource.h"

namespace ombra
{

PositionableAudioSourceConnector::PositionableAudioSourceConnector() : source (&getSilentPositionableAudioSource())
{
}

PositionableAudioSourceConnector::~PositionableAudioSourceConnector()
{
    source->releaseResources();
    connector.setSource (nullptr, false);
}

void PositionableAudioSourceConnector::setSource (juce::PositionableAudioSource* newSource, bool prepare)
{
    if (newSource == nullptr)
        newSource = &getSilentPositionableAudioSource();

    if (newSource == source)
        return;

    source = newSource;
    source->setNextReadPosition (0);
    connector.setSource (source, prepare);
}

} // namespace ombra
