/*
 * Gives the skin tests their material: temporary folders of text and byte files, a small PNG, zip
 * archives and a search of the developer console. A folder exists from its object's construction
 * to its destruction, so a path taken from it must not be used longer.
 */
#include "tests/maquillage/scripting/SkinFolder.h"

#include "maquillage/widgets/DeveloperConsole.h"
#include "tests/support/TempFolder.h"

#include <juce_graphics/juce_graphics.h>
#include <zip.h>

namespace skin_test_support
{

SkinFolder::SkinFolder() : folder (test_support::createUniqueTempFolder ("skinsrc"))
{
}

SkinFolder::~SkinFolder()
{
    folder.deleteRecursively();
}

void SkinFolder::write (std::initializer_list<std::pair<juce::String, juce::String>> files) const
{
    for (const auto& [name, text] : files)
    {
        const auto file = folder.getChildFile (name);
        // Names may hold subfolders, as in dark/manifest.xml, and the write fails unless the
        // parent exists.
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
    }
}

void SkinFolder::writeBytes (const juce::String& name, const void* bytes, size_t size) const
{
    const auto file = folder.getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes, size);
}

juce::MemoryBlock pngBytes()
{
    juce::Image image (juce::Image::ARGB, 2, 3, true);
    // One red pixel; the other five stay transparent because the image was cleared on creation.
    image.setPixelAt (0, 0, juce::Colours::red);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

bool writeZip (const juce::File& archive, std::initializer_list<std::pair<std::string, juce::MemoryBlock>> entries)
{
    int error = 0;
    auto* handle = zip_open (archive.getFullPathName().toRawUTF8(), ZIP_CREATE | ZIP_TRUNCATE, &error);

    if (handle == nullptr)
        return false;

    // libzip reads the buffers when the archive is closed: they live in the list until then.
    for (const auto& [name, bytes] : entries)
    {
        auto* source = zip_source_buffer (handle, bytes.getData(), bytes.getSize(), 0);

        // A source belongs to the archive only once zip_file_add succeeds; until then the caller
        // frees it. Discarding leaves the file on disk as it was.
        if (source == nullptr || zip_file_add (handle, name.c_str(), source, ZIP_FL_ENC_RAW) < 0)
        {
            zip_source_free (source);
            zip_discard (handle);
            return false;
        }
    }

    return zip_close (handle) == 0;
}

bool consoleHas (const juce::String& fragment)
{
    for (const auto& line : maquillage::DeveloperConsole::getInstance().getLines())
        if (line.text.contains (fragment))
            return true;

    return false;
}

} // namespace skin_test_support
