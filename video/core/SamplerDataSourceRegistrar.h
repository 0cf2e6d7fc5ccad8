#pragma once

#include "maquillage/scripting/DataSource.h"
#include "maquillage/scripting/DataSourceListener.h"
#include "video/sources/FxList.h"

#include <juce_events/juce_events.h>

#include <array>
#include <functional>
#include <atomic>
#include <memory>

namespace video
{

class CoreBase;
class DeviceChangeDetector;

/** The lists the skin shows for the video side: the master transitions, the FX (the built-in ones,
    then the user's shader files) and the audio/video routing choices, registered under their
    "data://video/..." addresses. A pick in the transitions list becomes the mixer's transition and
    a pick of the first FX loads it into the FX box's first slot, both as render commands. It also
    lists the cameras under "data://video/devices": the capture devices a camera pad's
    "device://N" counts, read again when a device comes or goes (DeviceChangeDetector).

    The FX box reads the FX list through this object (any thread: the list guards its entries).
    Made, listened to and destroyed on the message thread; the render thread may select a
    transition and read the selected one. */
class SamplerDataSourceRegistrar final : private maquillage::DataSourceListener, public FxList
{
public:
    using DeviceLister = std::function<juce::StringArray()>;

    static constexpr const char* transitionsUri = "data://video/transitions";
    static constexpr const char* fxUri = "data://video/fx";
    static constexpr const char* devicesUri = "data://video/devices";
    /** What a pad's picture may be drawn through: "NONE", then the user's FX files. */
    static constexpr const char* padFxUri = "data://video/padFx";

    /** The user's FX are the "*.glsl" and "*.fs" files found under userFxFolder (none when it is missing).
        The cameras' names come from listDevices (empty: the system's video capture devices),
        read again when video devices appear in or leave devicesFolder. */
    SamplerDataSourceRegistrar (CoreBase& core, const juce::File& userFxFolder, DeviceLister listDevices = {},
                                const juce::File& devicesFolder = juce::File ("/dev"));
    ~SamplerDataSourceRegistrar() override;

    /** Selects item 0 first, without notice, when nothing is; -1 for an empty list. */
    int getSelectedTransitionIndex();
    /** Empty when there is no transition. */
    juce::String getSelectedTransitionShaderUri();
    /** An index past the end selects the first, a negative one the last; the pick is announced. */
    void selectTransition (int index);
    bool transitionUsesTime() const noexcept { return usesTime.load(); }
    int getNumTransitions() const { return transitions[0]->getNumItems(); }

    // FxList: the "data://video/fx" list
    int getNumItems() const override { return fx[0]->getNumItems(); }
    std::string getItemShaderUri (int itemIndex) const override;

    /** Hears a pick in the FX list (0-based) in place of loading it here: the controller takes
        it as its Video FX index, which loads it. */
    std::function<void (int item)> onFxChosen;

    maquillage::DataSource& getTransitions() const noexcept { return *transitions[0]; }
    maquillage::DataSource& getFx() const noexcept { return *fx[0]; }
    maquillage::DataSource& getRouting (int index) const { return *routing[(size_t) juce::jlimit (0, 2, index)]; }
    maquillage::DataSource& getDevices() const noexcept { return *devices; }
    maquillage::DataSource& getPadFx() const noexcept { return *padFx; }
    /** Reads the camera names and fills the list again when they differ from its items. */
    void refreshDevices();

    static int getLiveCount() noexcept;

private:
    using Sources = std::array<std::unique_ptr<maquillage::DataSource>, 3>;

    void createTransitions();
    void createFx (const juce::File& userFxFolder);
    void createRouting();
    void createDevices();
    void fillDevices (const juce::StringArray& names);
    void selectionChanged (maquillage::DataSourceBase* source) override;

    CoreBase& core;
    const DeviceLister deviceLister;
    Sources transitions, fx, routing;
    std::unique_ptr<maquillage::DataSource> devices, padFx;
    std::unique_ptr<DeviceChangeDetector> deviceChanges;
    std::atomic<bool> usesTime { false };

    JUCE_DECLARE_NON_COPYABLE (SamplerDataSourceRegistrar)
};

} // namespace video
