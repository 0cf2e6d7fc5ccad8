// Reads arbitrary bytes as a skin: a zip archive when they begin with "PK", else up to four text
// files ("manifest.xml", "application.xml", "sub/manifest.xml", "t.xml", separated by "#FILE#"
// lines) in a folder. Aborts when a text handed out is not well-formed UTF-8.
#include "base/vice/TextUtilities.h"
#include "maquillage/scripting/SkinElementIds.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "maquillage/scripting/SkinSourceZip.h"
#include "maquillage/scripting/SkinUrl.h"

#include <cstdlib>
#include <cstring>

namespace skin_sources_fuzz
{

struct Sandbox
{
    juce::File root { juce::File::createTempFile ("skinsourcesfuzz") };
    juce::File archive { root.getChildFile ("skin.zip") };
    juce::File skin { root.getChildFile ("skin") };

    Sandbox()  { skin.createDirectory(); }
    ~Sandbox() { root.deleteRecursively(); }
};

void checkText (const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    const auto size = std::strlen (bytes);

    if (size != text.getNumBytesAsUTF8() || ! vice::isStrictlyValidUtf8 (bytes, size))
        std::abort();
}

void exercise (maquillage::SkinSource& source, const juce::String& reference)
{
    for (int i = -1; i < source.getNumSkins() && i < 8; ++i)
    {
        source.selectSkin (i);

        if (const auto* skin = source.getSkin (i))
        {
            checkText (skin->name);
            checkText (skin->description);
            juce::ignoreUnused (source.getImage (skin->preview, i));
        }

        checkText (source.getApplicationText());
        checkText (source.loadTemplate (reference));
        juce::ignoreUnused (source.getDrawable ("t.xml?{{a}}=b"));
        juce::ignoreUnused (maquillage::collectElementIds (source));
    }

    for (const auto& file : source.getAllFiles())
        checkText (file);
}

} // namespace skin_sources_fuzz

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace skin_sources_fuzz;

    // Never shut down: at exit the toolkit's own statics may already be gone.
    static const auto* juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
    static Sandbox sandbox;
    juce::ignoreUnused (juceInitialiser);

    if (size >= 2 && data[0] == 'P' && data[1] == 'K')
    {
        sandbox.archive.replaceWithData (data, size);
        maquillage::SkinSourceZip source (sandbox.archive.getFullPathName(), 0);
        exercise (source, "t.xml?{{a}}=%eval(1+2)%&b=%C0%80");
        return 0;
    }

    const auto text = vice::textFromOutside (reinterpret_cast<const char*> (data), size, vice::InvalidUtf8::replace);

    if (! text)
        return 0;

    juce::StringArray files;
    files.add ({});

    for (const auto& line : juce::StringArray::fromLines (*text))
    {
        if (line == "#FILE#" && files.size() < 4)
            files.add ({});
        else
            files.getReference (files.size() - 1) << line << "\n";
    }

    const char* names[] { "manifest.xml", "application.xml", "sub/manifest.xml", "t.xml" };

    for (int i = 0; i < 4; ++i)
    {
        const auto file = sandbox.skin.getChildFile (names[i]);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (files[i]);
    }

    // The first line is also a reference with arguments, as a skin's "source" attribute would be.
    const auto reference = files[0].upToFirstOccurrenceOf ("\n", false, false);
    checkText (maquillage::SkinUrl::parse (reference).path);

    maquillage::SkinSourceFile source (sandbox.skin.getFullPathName(), 0);
    exercise (source, "t.xml?" + reference.fromFirstOccurrenceOf ("?", false, false));
    return 0;
}
