/*
 * Fills the video side's data sources from two fixed catalogues, the user's shader folder and the
 * camera lister, then turns picks into render commands. The constructor builds every list; later
 * the class refills just the device list, when the change detector calls refreshDevices().
 * Transitions and FX each exist three times with the same items in the same order, but only the
 * first of each is listened to. A pick reaches selectionChanged(), which posts it to the core or
 * hands it to onFxChosen. The registry gets bare pointers to lists owned here, so the destructor
 * withdraws them.
 */
#include "video/core/SamplerDataSourceRegistrar.h"

#include "base/vice/FileUtilities.h"
#include "base/vice/TextUtilities.h"
#include "maquillage/scripting/DataSourceRegistry.h"
#include "video/core/DeviceChangeDetector.h"
#include "video/media/CameraDeviceV4l2.h"
#include "video/core/ControlMessage.h"
#include "video/core/CoreBase.h"
#include "video/core/RenderCommands.h"

#include <algorithm>

namespace video
{

namespace sampler_data_source_registrar
{
// Registrars alive now: raised in the constructor and lowered at the end of the destructor, once
// the lists are out of the registry.
std::atomic<int> liveCount { 0 };

// The property item() stores a shader address under; selectionChanged() and the two address
// getters read it back with the same key.
const juce::Identifier shaderUriKey ("shaderUri");

// One built-in list item. The position in its catalogue is also its index in the lists, so
// reordering entries changes what an index means.
struct Entry
{
    const char* name;
    const char* shaderUri;
    const char* iconUri;
};

const Entry transitionCatalogue[] = {
    { "Screen", "zentrova_sampler_transition_screen/", "Video::TransitionScreen" },
    { "Layers \xe2\x86\x90", "zentrova_sampler_transition_layered/", "Video::TransitionFade" },
    { "Layers \xe2\x86\x92", "zentrova_sampler_transition_layered_inv/", "Video::TransitionFade" },
    { "Stripes", "zentrova_sampler_transition_stripes/", "Video::TransitionFade" },
    { "Stripes-static", "zentrova_sampler_transition_fixed_stripes/", "Video::TransitionFade" },
    { "Add", "zentrova_sampler_transition_add/", "Video::TransitionAdditive" },
    { "Multiply", "zentrova_sampler_transition_multiply/", "Video::TransitionMultiply" },
};

// Entries may share a shader and differ only in the query: "flash" and "flash white" pass other
// colour values, "displace" and "strong displace" another divider. The 18 entries take indices 0
// to 17, so the first user file is item 18. No icons are passed on from here.
const Entry fxCatalogue[] = {
    { "colorize", "zentrova_fx_charcoal/?clock=true", nullptr },
    { "more contrast", "zentrova_fx_contrastmore/", nullptr },
    { "color Edge", "zentrova_fx_colorEdge/", nullptr },
    { "less contrast", "zentrova_fx_contrastless/", nullptr },
    { "image wall", "zentrova_fx_array/?textureAddressingMode=Wrap", nullptr },
    { "zoom", "zentrova_fx_zoomBlur/", nullptr },
    { "stripes", "zentrova_fx_stripes/?clock=true", nullptr },
    { "ripple", "zentrova_fx_ripple/?clock=true", nullptr },
    { "bloom", "zentrova_fx_bloom/", nullptr },
    { "displace", "zentrova_fx_radiaDisplace/?textureAddressingMode=Mirror&divider=2.0", nullptr },
    { "flash", "zentrova_fx_flash/?flashR=0.0&flashG=0.0&flashB=0.0&flashA=1.0&clock=true", nullptr },
    { "flash white", "zentrova_fx_flash/?flashR=1.0&flashG=1.0&flashB=1.0&flashA=1.0&clock=true", nullptr },
    { "swirl", "zentrova_fx_swirl/&time=1", nullptr },
    { "brick", "zentrova_fx_brick/", nullptr },
    { "cathode ray tube", "zentrova_fx_cathodeRayTube/?time=1", nullptr },
    { "timed fade", "zentrova_fx_timedFade/?fxMinEndTime=0.5&fxMaxEndTime=6.0", nullptr },
    { "kaleidoscope", "zentrova_fx_kaleidoscope/?textureAddressingMode=Wrap&time=1", nullptr },
    { "strong displace", "zentrova_fx_radiaDisplace/?textureAddressingMode=Mirror&divider=4.0", nullptr },
};

const char* const routingNames[] = { "data://video/mixer/AV", "data://video/fx1/AV", "data://video/fx2/AV" };

// Builds the properties of one list item. The name is stored in capitals, so "none" shows as
// "NONE"; an empty address or icon leaves its property out altogether instead of storing an empty
// value.
juce::PropertySet item (const juce::String& name, const juce::String& shaderUri, const juce::String& iconUri)
{
    juce::PropertySet properties;
    properties.setValue (maquillage::DataSource::defaultKey.toString(), name.toUpperCase());
    if (shaderUri.isNotEmpty())
        properties.setValue (shaderUriKey.toString(), shaderUri);
    if (iconUri.isNotEmpty())
        properties.setValue (maquillage::DataSource::iconUriKey.toString(), iconUri);
    return properties;
}

std::unique_ptr<maquillage::DataSource> makeSource (const juce::String& uri)
{
    return std::make_unique<maquillage::DataSource> (uri, maquillage::DataSource::singleSelection,
                                                     maquillage::DataSource::allAvailable);
}

// Adds the same item to all three lists, which keeps an index valid across them.
void addToAll (std::array<std::unique_ptr<maquillage::DataSource>, 3>& sources, const juce::PropertySet& properties)
{
    for (auto& source : sources)
        source->addItem (properties, false);
}

void registerAll (std::array<std::unique_ptr<maquillage::DataSource>, 3>& sources)
{
    for (auto& source : sources)
        maquillage::DataSourceRegistry::getInstance().registerDataSource (source.get(), false);
}

/** A user's shader file as an FX: its name, and its path with the clock asked for when the text
    reads a clock. A file that cannot be read, or is no valid UTF-8, is listed without the clock. */
juce::PropertySet userFxItem (const juce::File& file)
{
    juce::MemoryBlock bytes;
    bool usesClock = false;
    if (file.loadFileAsData (bytes))
        if (const auto text = vice::textFromOutside ((const char*) bytes.getData(), bytes.getSize(), vice::InvalidUtf8::replace))
            usesClock = text->contains ("barClock") || text->contains ("cycleClock");
    // The "?" is added in both cases: /fx/Glow.fs becomes the item "GLOW" with the address
    // "/fx/Glow.fs?clock=true", or "/fx/Glow.fs?" when neither clock name occurs in the text.
    return item (file.getFileNameWithoutExtension(), file.getFullPathName() + "?" + (usesClock ? "clock=true" : ""), {});
}
/** Folders nested deeper than this (or looping through links) are not searched. */
constexpr int maxFolderDepth = 16;

/** The "*.glsl" and "*.fs" files under the folder, each folder's entries by name, a sub-folder's files where
    it comes. The project's own listing: JUCE's overflows on names that are not valid UTF-8. */
juce::Array<juce::File> userFxFiles (const juce::File& folder, int depth)
{
    juce::Array<juce::File> found;
    // The first call passes depth 0, so a folder 16 levels down is still read and one at 17 gives
    // an empty list. This is what ends the recursion when a link leads back to a parent folder.
    if (depth > maxFolderDepth)
        return found;
    auto entries = vice::listFolder (folder);
    // Sorting makes the item indices depend on the names and not on the order the folder was
    // listed in. The comparison is case-sensitive: "Zoom.fs" comes before "blur.fs".
    std::sort (entries.begin(), entries.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFileName() < b.getFileName();
    });
    for (const auto& entry : entries)
    {
        if (entry.isDirectory())
            found.addArray (userFxFiles (entry, depth + 1));
        else if (entry.hasFileExtension (".glsl;.fs"))
            found.add (entry);
    }
    return found;
}

/** The names of the devices a camera pad counts: another node of a camera (its metadata, say)
    listed here would shift every later camera's number. */
juce::StringArray captureDeviceNames()
{
    juce::StringArray names;
    for (const auto& path : CameraDeviceV4l2::listDevices())
        names.add (juce::File (path).getFileName()); // "video" and digits: nothing else is listed
    return names;
}
} // namespace sampler_data_source_registrar

using namespace sampler_data_source_registrar;

// An empty lister is replaced by captureDeviceNames(), so deviceLister can be called without a
// check. The change detector is made last because its callback reads and refills the devices list,
// which must exist by then.
SamplerDataSourceRegistrar::SamplerDataSourceRegistrar (CoreBase& renderCore, const juce::File& userFxFolder,
                                                        DeviceLister listDevices, const juce::File& devicesFolder)
    : core (renderCore), deviceLister (listDevices ? std::move (listDevices) : captureDeviceNames)
{
    liveCount.fetch_add (1);
    createTransitions();
    createFx (userFxFolder);
    createRouting();
    createDevices();
    deviceChanges = std::make_unique<DeviceChangeDetector> (devicesFolder, [this] { refreshDevices(); });
}

SamplerDataSourceRegistrar::~SamplerDataSourceRegistrar()
{
    // The detector goes first, so that no device change calls refreshDevices() while the lists are
    // being taken down.
    deviceChanges.reset();
    transitions[0]->removeListener (this);
    fx[0]->removeListener (this);
    // The registry may already be gone at shutdown and must not be created anew just to remove
    // lists from it. If it exists, every list has to leave it here, before the members are
    // destroyed and its pointers would dangle.
    if (auto* registry = maquillage::DataSourceRegistry::getInstanceWithoutCreating())
    {
        registry->unregisterDataSource (devices.get());
        registry->unregisterDataSource (padFx.get());
        for (auto* sources : { &routing, &fx, &transitions })
            for (auto& source : *sources)
                registry->unregisterDataSource (source.get());
    }
    liveCount.fetch_sub (1);
}

int SamplerDataSourceRegistrar::getLiveCount() noexcept
{
    return liveCount.load();
}

// The three lists get equal items, but only the first one has its selection saved and is listened
// to, so a pick in the other two does not change the mixer.
void SamplerDataSourceRegistrar::createTransitions()
{
    transitions = { makeSource (transitionsUri), makeSource ("data://video/all_transitions"),
                    makeSource ("data://video/default_transitions") };
    // The names hold bytes beyond ASCII, hence the explicit UTF-8 wrapper; a plain char pointer
    // would not be read as UTF-8 by juce::String.
    for (const auto& entry : transitionCatalogue)
        addToAll (transitions, item (juce::CharPointer_UTF8 (entry.name), entry.shaderUri, entry.iconUri));
    registerAll (transitions);
    selectTransition (0);
    transitions[0]->setSelectionSaved (true);
    transitions[0]->addListener (this, true);
}

void SamplerDataSourceRegistrar::createFx (const juce::File& userFxFolder)
{
    fx = { makeSource (fxUri), makeSource ("data://video/all_fx"), makeSource ("data://video/default_fx") };
    for (const auto& entry : fxCatalogue)
        addToAll (fx, item (entry.name, entry.shaderUri, {}));
    // The pad list starts with "NONE" and holds no built-in FX, so its indices differ from those
    // of the FX list: the first user file is item 1 here and item 18 there.
    padFx = makeSource (padFxUri);
    padFx->addItem (item ("none", {}, {}), false);
    for (const auto& file : userFxFiles (userFxFolder, 0))
    {
        addToAll (fx, userFxItem (file));
        padFx->addItem (userFxItem (file), false);
    }
    // The listener is added before the first item is selected with notice, so this pick can be
    // heard. onFxChosen cannot be set yet during construction, so it would go to the core as a
    // SelectFxItem command.
    fx[0]->addListener (this, true);
    fx[0]->setSelected (0, true, true);
    fx[0]->setSelectionSaved (true);
    registerAll (fx);
    // The pad editor shows the focused pad's pick: nothing to keep from one run to the next.
    padFx->setSelected (0, true, false);
    maquillage::DataSourceRegistry::getInstance().registerDataSource (padFx.get(), false);
}

void SamplerDataSourceRegistrar::createRouting()
{
    for (size_t i = 0; i < routing.size(); ++i)
    {
        routing[i] = makeSource (routingNames[i]);
        // The first list belongs to the mixer and has a shorter third label and no icons: item()
        // drops the empty icon strings. The two FX lists also get an icon for the selected state,
        // set by index, so the order audio, video, both must match the three items added here.
        const bool mixer = i == 0;
        routing[i]->addItem (item ("AUDIO", {}, mixer ? "" : "Video::FxAudio"), false);
        routing[i]->addItem (item ("VIDEO", {}, mixer ? "" : "Video::FxVideo"), false);
        routing[i]->addItem (item (mixer ? "A+V" : "AUDIO+VIDEO", {}, mixer ? "" : "Video::FxAudioVideo"), false);
        if (! mixer)
            for (auto [index, icon] : { std::pair<int, const char*> { 0, "Video::FxAudioSelected" },
                                        { 1, "Video::FxVideoSelected" }, { 2, "Video::FxAudioVideoSelected" } })
                routing[i]->setItemValue (index, maquillage::DataSource::selectedIconUriKey.toString(), icon);
        routing[i]->setSelectionSaved (true);
        maquillage::DataSourceRegistry::getInstance().registerDataSource (routing[i].get(), false);
    }
}

void SamplerDataSourceRegistrar::createDevices()
{
    devices = std::make_unique<maquillage::DataSource> (devicesUri, maquillage::DataSource::singleSelection,
                                                        maquillage::DataSource::availableUnlessMarked);
    fillDevices (deviceLister());
    devices->setHeaderTitle ("Video Input"); // what the list shows while nothing is chosen
    devices->setSelectionSaved (false);
    devices->setSelected (0, true, true);
    maquillage::DataSourceRegistry::getInstance().registerDataSource (devices.get(), false);
}

void SamplerDataSourceRegistrar::refreshDevices()
{
    // Names are compared by count, then one by one in order. With "video0" and "video2" listed, a
    // result of just "video0" differs in count and refills the list; an equal result leaves items
    // and selection untouched.
    const auto names = deviceLister();
    bool same = names.size() == devices->getNumItems();
    for (int i = 0; same && i < names.size(); ++i)
        same = devices->getStringAt (i, maquillage::DataSource::defaultKey.toString()) == names[i];
    if (! same)
        fillDevices (names);
}

void SamplerDataSourceRegistrar::fillDevices (const juce::StringArray& names)
{
    // The items are cleared and added without notice, and one message is posted at the end, so
    // listeners are not told of a half-filled list.
    devices->clearItems (false);
    for (const auto& name : names)
    {
        juce::PropertySet properties;
        properties.setValue (maquillage::DataSource::defaultKey.toString(), name);
        devices->addItem (properties, false);
    }
    devices->postChangedMessage();
}

int SamplerDataSourceRegistrar::getSelectedTransitionIndex()
{
    auto& list = *transitions[0];
    if (list.getNumItems() == 0)
        return -1;
    // Selecting without notice keeps a mere read from posting a mixer command through
    // selectionChanged().
    if (list.getFirstSelectedIndex() < 0)
        list.setSelected (0, true, false);
    return list.getFirstSelectedIndex();
}

juce::String SamplerDataSourceRegistrar::getSelectedTransitionShaderUri()
{
    const int index = getSelectedTransitionIndex();
    return index < 0 ? juce::String() : transitions[0]->getStringAt (index, shaderUriKey.toString());
}

void SamplerDataSourceRegistrar::selectTransition (int index)
{
    const int count = transitions[0]->getNumItems();
    if (count == 0)
        return;
    // Stepping past either end wraps around: with the 7 built-in transitions, 7 selects item 0 and
    // -1 selects item 6. Larger overshoots do not count on, so 9 also selects item 0.
    transitions[0]->setSelected (index >= count ? 0 : index < 0 ? count - 1 : index, true, true);
}

std::string SamplerDataSourceRegistrar::getItemShaderUri (int itemIndex) const
{
    return fx[0]->getStringAt (itemIndex, shaderUriKey.toString()).toStdString();
}

void SamplerDataSourceRegistrar::selectionChanged (maquillage::DataSourceBase* source)
{
    if (source == transitions[0].get())
    {
        const int index = source->getFirstSelectedIndex();
        // With nothing selected, no command is posted and the mixer keeps the transition it has.
        if (index < 0)
            return;
        const auto uri = source->getStringAt (index, shaderUriKey.toString());
        // The flag is found by searching the address text, and is stored before the command is
        // posted so that it already fits the new transition when the command is handled.
        usesTime.store (uri.contains ("time="));
        core.post (ControlMessage (-1, RenderCommands::SetMixerShader, uri));
    }
    else if (const int item = source->getFirstSelectedIndex(); source == fx[0].get() && item >= 0)
    {
        // A handler takes the pick over completely; without one the item index is posted for slot
        // 0 of the FX box.
        if (onFxChosen)
            onFxChosen (item);
        else
            core.post (ControlMessage (0, RenderCommands::SelectFxItem, item));
    }
}

} // namespace video
