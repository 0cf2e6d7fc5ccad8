// Feeds arbitrary bytes, as an imported or hand-edited controller mapping file holds them, to the
// controller document and to the keyboard mapping set that reads its entries. What a document takes
// must keep its id and information through writing and reading again.
#include "control/ControlCenter.h"
#include "mapping/control/KeyboardEventMappingSet.h"
#include "mapping/control/KeyboardPresetRegistry.h"
#include "mapping/control/XmlControllerDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace controller_files_fuzz
{

void check (bool condition)
{
    if (! condition)
        std::abort();
}

struct World
{
    World()
    {
        lube::Id ids;
        control::KeyboardPresetRegistry::getInstance()->registerBuiltInPresets ([&ids] { return ++ids; });
    }

    juce::ScopedJuceInitialiser_GUI gui;
    control::ControlCenter centre;
    core::Ref<control::KeyboardEventMappingSet> set { new control::KeyboardEventMappingSet (centre) };
};

void checkRoundTrip (control::XmlControllerDocument& document, const juce::File& file)
{
    document.setChangedFlag (true);

    if (document.saveAs (file, false, false, false) != juce::FileBasedDocument::savedOk)
        return;

    control::XmlControllerDocument again (file, document.getKind(), false);
    check (again.getId() == document.getId());

    for (int i = 0; i < control::ControllerInfo::getPropertyCount (false); ++i)
        check (again.getInfo().getProperty (i) == document.getInfo().getProperty (i));
}

} // namespace controller_files_fuzz

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace controller_files_fuzz;
    static World world;
    static const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getChildFile ("controller-files-fuzz-" + juce::String (juce::Time::currentTimeMillis()) + ".mappings");

    control::XmlControllerDocument document (reinterpret_cast<const char*> (data), size, false);

    if (const auto* input = document.getInputMappings())
    {
        world.set->readXml (*input);
        juce::XmlElement written ("input-mappings");
        world.set->writeXml (written);
        world.set->clear();
    }

    if (document.getKind() >= 0)
        checkRoundTrip (document, file);

    return 0;
}
