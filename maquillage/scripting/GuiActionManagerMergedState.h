#pragma once

#include "maquillage/scripting/GuiActionManager.h"

#include <mutex>

namespace maquillage
{

/** The newest state of one control for its handlers. A handler slower than the states come
    meets only the newest: while its call waits in the queue, a new state replaces the arguments
    rather than queueing another call, so the queue stays as long as the handlers. */
struct GuiActionManager::MergedState
{
    std::mutex lock;
    juce::Array<juce::var> arguments;
    bool queued = false;

    /** Answers whether the handlers' calls must be queued: they are not waiting already. */
    bool replace (const juce::Array<juce::var>& newest)
    {
        std::lock_guard<std::mutex> guard (lock);
        arguments = newest;
        return ! std::exchange (queued, true);
    }

    /** Script thread, as a call runs: later states queue new calls. */
    std::shared_ptr<juce::Array<juce::var>> take()
    {
        std::lock_guard<std::mutex> guard (lock);
        queued = false;
        return std::make_shared<juce::Array<juce::var>> (arguments);
    }
};

} // namespace maquillage
