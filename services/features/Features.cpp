#include "services/features/Features.h"

namespace program
{

Features::Features()
{
    fillNames();
}

void Features::fillNames()
{
    names = {
        { "PluginSupport", &Features::pluginSupport },
        { "ToolDock", &Features::toolDock },
        { "ContextualInfos", &Features::contextualInfos },
        { "MixableRanges", &Features::mixableRanges },
        { "Sampler", &Features::sampler },
        { "Smartlist", &Features::smartlist },
        { "PrepareRepository", &Features::prepareRepository },
        { "AutoplayRoot", &Features::autoplayRoot },
        { "Recording", &Features::recording },
        { "MusicNodeChilds", &Features::musicNodeChilds },
        { "LightSettings", &Features::lightSettings },
        { "BigCollectionHeader", &Features::bigCollectionHeader },
        { "PersistentAutoplay", &Features::persistentAutoplay },
        { "SamplersSupport", &Features::samplersSupport },
        { "PermitHiddenDeckProcessing", &Features::permitHiddenDeckProcessing },
        { "Autoplay", &Features::autoplay },
        { "MixPeaks", &Features::mixPeaks },
        { "SoundCloudStreaming", &Features::soundCloudStreaming },
        { "MarlowfenSpec", &Features::marlowfenSpec },
        { "Calderwave", &Features::calderwave },
        { "AudioPluginSpec", &Features::audioPluginSpec },
        { "EmbedAudioPlugin", &Features::embedAudioPlugin },
        { "Drumming", &Features::drumming },
        { "SpeedFactor", &Features::speedFactor },
        { "VideoScreenSharing", &Features::videoScreenSharing },
        { "MarlowfenAudioFx", &Features::marlowfenAudioFx },
    };
}

bool Features::isEnabled (const juce::String& name) const
{
    const auto found = names.find (name);
    return found != names.end() && this->*(found->second);
}

bool* Features::findFlag (const juce::String& name)
{
    const auto found = names.find (name);
    return found != names.end() ? &(this->*(found->second)) : nullptr;
}

const Features& Features::getGlobal()
{
    static const Features global = []
    {
        Features product;
        product.marlowfenSpec = true;
        product.calderwave = true;
        product.speedFactor = true;
        product.marlowfenAudioFx = false;
        // This build makes no audio plug-in: its menu would offer to locate one that is not there.
        product.embedAudioPlugin = false;
        return product;
    }();

    return global;
}

} // namespace program
