#include "ombra/warp/ReversibleAudioSourceConnector.h"

#include "ombra/sources/SilentReversibleAudioSource.h"

namespace ombra
{

ReversibleAudioSourceConnector::ReversibleAudioSourceConnector() : source (&getSilentReversibleAudioSource())
{
}

void ReversibleAudioSourceConnector::setSource (ReversibleAudioSource* newSource, bool prepare)
{
    if (newSource == nullptr)
        newSource = &getSilentReversibleAudioSource();

    reversed = source->isReversed();

    if (newSource == source)
        return;

    newSource->setReversed (reversed);
    connector.setSource (newSource, prepare);
    source = newSource;
}

} // namespace ombra
