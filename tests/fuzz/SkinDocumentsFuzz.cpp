// Skin documents come from folders anyone may edit: a skin whose main document, included layout
// files, style files and look-and-feel files are any texts loads, builds, lays out at two sizes,
// paints and lists its ids without harm. The input holds up to four files separated by lines "#FILE#".
// The whole input also goes where scripts put XML: appended under the body and stored as an
// element's state, then read back as one is at every load.
#include "base/vice/TextUtilities.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/lookandfeel/LookAndFeelCatalog.h"
#include "maquillage/scripting/SkinSource.h"

#include <cstdint>

namespace SkinDocumentsFuzz
{

/** The fuzzed files by the names a skin can include: "application.xml", "a.xml", "b.xml", "c.xml". */
class MemorySkinSource : public maquillage::SkinSource
{
public:
    explicit MemorySkinSource (const juce::String& input) : SkinSource ({}, -1, true)
    {
        files.addTokens (input, "\n", {});
        juce::StringArray split;
        split.add ({});

        for (const auto& line : files)
        {
            if (line == "#FILE#" && split.size() < 4)
                split.add ({});
            else
                split.getReference (split.size() - 1) << line << "\n";
        }

        files = split;
    }

    juce::StringArray getAllFiles() override { return {}; }
    std::unique_ptr<juce::InputStream> createInputStream (const juce::String&) override { return {}; }

protected:
    juce::String readText (const juce::String& path) override
    {
        const juce::StringArray names { "application.xml", "a.xml", "b.xml", "c.xml" };
        return files[names.indexOf (path)];
    }

    juce::Image loadImage (const juce::String&) override { return {}; }
    std::unique_ptr<juce::Drawable> loadDrawable (const juce::String&) override { return {}; }

private:
    juce::StringArray files;
};

} // namespace SkinDocumentsFuzz

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace maquillage;

    // Never shut down: at exit the toolkit's own statics may already be gone.
    static const auto* juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceInitialiser);

    // As the folder source does: malformed UTF-8 reaches the parser replaced, never as raw bytes.
    const auto text = vice::textFromOutside (reinterpret_cast<const char*> (data), size, vice::InvalidUtf8::replace);

    if (! text)
        return 0;

    SkinDocumentsFuzz::MemorySkinSource source (*text);
    juce::Component window;
    window.setSize (640, 480);

    auto& manager = LayoutManager::getInstance();
    manager.initialise (&window);

    if (manager.loadApplication (&source, true, true, true) == LayoutManager::loaded)
    {
        if (auto* root = manager.getRootComponent())
        {
            root->setSize (300, 900);
            juce::Image picture (juce::Image::ARGB, 300, 900, true);
            juce::Graphics g (picture);
            root->paintEntireComponent (g, false);
        }

        manager.getSkinElementIds();
        manager.appendChild ("body", *text);
        manager.setSkinParameter ("fuzzed", *text);
        manager.getSkinParameterXml ("fuzzed");
        manager.reload (true, false, false);
    }

    // Takes the developer log with it, so lines never pile up from run to run.
    LayoutManager::deleteInstance();
    LookAndFeelCatalog::getInstance().clear();
    return 0;
}
