/*
 * Serves a skin out of a zip archive that stays open for the life of the object. Text, pictures,
 * drawings and streams all get their bytes from readEntry, which checks the path, the announced
 * size and the size really read before handing over a copy. With a null archive, readEntry and
 * getAllFiles answer empty, so a failed opening shows as a skin without files.
 */
#include "maquillage/scripting/SkinSourceZip.h"

#include "base/vice/TextUtilities.h"
#include "base/vice/ZipHandle.h"
#include "maquillage/scripting/SkinFileBytes.h"
#include "maquillage/scripting/SkinPaths.h"
#include "maquillage/scripting/SkinUrl.h"

#include <zip.h>

namespace maquillage
{

// The base is told not to read the manifest, because the archive that readText needs is not open
// while the base is built.
SkinSourceZip::SkinSourceZip (const juce::String& zipPath, int selection) : SkinSourceFile (zipPath, selection, false)
{
    // The archive itself stands as the manifest file, so getSkinFolder gives the folder that holds
    // the archive. The opening must come before readManifest, which reads an entry.
    manifestFile = juce::File::getCurrentWorkingDirectory().getChildFile (zipPath);
    archive = vice::zip_handle::open (manifestFile->getFullPathName(), ZIP_RDONLY, {});
    readManifest ("manifest.xml");
}

SkinSourceZip::~SkinSourceZip()
{
    vice::zip_handle::close (archive);
}

void SkinSourceZip::setManifestFile (const juce::String&)
{
    // The manifest is always the archive's own entry; the archive stays the source's file.
}

std::optional<juce::MemoryBlock> SkinSourceZip::readEntry (const juce::String& path) const
{
    if (archive == nullptr || path.isEmpty())
        return std::nullopt;

    const auto name = path.replaceCharacter ('\\', '/');

    // Checked after the separators are unified, so "..\x" is judged as "../x". The refusal is
    // logged with the path as the skin wrote it.
    if (! SkinPaths::isConfined (name))
    {
        SkinPaths::logRefused (path);
        return std::nullopt;
    }

    const auto index = zip_name_locate (archive, name.toRawUTF8(), 0);
    zip_stat_t status;
    zip_stat_init (&status);

    // The order matters: a negative index must not reach the cast, and the size means something
    // only when its valid flag is set. The limit is tested before any memory is taken for the
    // entry.
    if (index < 0 || zip_stat_index (archive, static_cast<zip_uint64_t> (index), 0, &status) != 0
        || (status.valid & ZIP_STAT_SIZE) == 0 || status.size > static_cast<zip_uint64_t> (SkinPaths::maxFileBytes))
        return std::nullopt;

    auto* entry = zip_fopen_index (archive, static_cast<zip_uint64_t> (index), 0);

    if (entry == nullptr)
        return std::nullopt;

    // One byte more than announced: an entry that holds more than its header says is damaged.
    juce::MemoryBlock bytes (static_cast<size_t> (status.size) + 1);
    const auto read = zip_fread (entry, bytes.getData(), bytes.getSize());
    zip_fclose (entry);

    // For an announced size of 100 the buffer holds 101 bytes: a read of 60 or of 101 is refused,
    // and only exactly 100 passes. The spare byte is then cut off.
    if (read < 0 || static_cast<zip_uint64_t> (read) != status.size)
        return std::nullopt;

    bytes.setSize (static_cast<size_t> (read));
    return bytes;
}

juce::StringArray SkinSourceZip::getAllFiles()
{
    juce::StringArray files;

    if (archive == nullptr)
        return files;

    const auto count = zip_get_num_entries (archive, 0);

    for (zip_int64_t i = 0; i < count; ++i)
    {
        const auto name = vice::textFromOutside (zip_get_name (archive, static_cast<zip_uint64_t> (i), ZIP_FL_ENC_RAW),
                                                 vice::InvalidUtf8::refuse);

        // A name ending in "/" is a folder entry. Names that are not valid UTF-8 or not confined
        // are left out too, and the rest keep the archive's order.
        if (name && name->isNotEmpty() && ! name->endsWithChar ('/') && SkinPaths::isConfined (*name))
            files.add (*name);
    }

    return files;
}

std::unique_ptr<juce::InputStream> SkinSourceZip::createInputStream (const juce::String& path)
{
    auto bytes = readEntry (path);
    // The stream takes over the bytes, so it stays readable after the archive is closed.
    return bytes ? std::make_unique<juce::MemoryInputStream> (std::move (*bytes)) : nullptr;
}

juce::String SkinSourceZip::readText (const juce::String& path)
{
    const auto bytes = readEntry (path);
    return bytes ? SkinFileBytes::toText (*bytes) : juce::String();
}

juce::Image SkinSourceZip::loadImage (const juce::String& path)
{
    const auto bytes = readEntry (path);

    // Keyed by archive and entry: two skins may have pictures of the same name.
    return bytes ? SkinFileBytes::toImage (rootPath + "|" + path, *bytes) : juce::Image();
}

std::unique_ptr<juce::Drawable> SkinSourceZip::loadDrawable (const juce::String& path)
{
    const auto url = SkinUrl::parse (path);
    const auto bytes = readEntry (url.path);
    return bytes ? SkinFileBytes::toDrawable (*bytes, url, *this, true) : nullptr;
}

} // namespace maquillage
