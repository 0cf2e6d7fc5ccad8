#include "base/vice/FileNames.h"

#include "base/vice/FileUtilities.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <set>
#include <utility>

namespace vice
{

namespace file_names
{

// Linux takes names of up to 255 bytes.
constexpr int maximumNameBytes = 255;

int utf8Bytes (const juce::String& text)
{
    return (int) text.getNumBytesAsUTF8();
}

/** The longest start of the text that fits in maxBytes of UTF-8 without splitting a character. */
juce::String cutToBytes (const juce::String& text, int maxBytes)
{
    auto end = text.getCharPointer();
    int bytes = 0;

    while (! end.isEmpty())
    {
        const auto size = (int) juce::CharPointer_UTF8::getBytesRequiredFor (*end);

        if (bytes + size > maxBytes)
            break;

        bytes += size;
        ++end;
    }

    return juce::String (text.getCharPointer(), end);
}

/** stem + tail, with the stem cut so that the whole fits in a name. */
juce::String fitName (const juce::String& stem, const juce::String& tail)
{
    return cutToBytes (stem, maximumNameBytes - utf8Bytes (tail)) + tail;
}

/** The first file that does not exist among stem + separator + n + extension, n counting from first. */
juce::File firstFree (const juce::File& folder, const juce::String& name, const char* separator, int first)
{
    const auto stem = fileStemOfPath (name);
    const auto extension = fileExtensionOfPath (name);

    for (int n = first;; ++n)
    {
        const auto candidate = childFileNamed (folder, fitName (stem, separator + juce::String (n) + extension));

        if (! candidate.exists())
            return candidate;
    }
}

/** Whether a folder entry is of the kinds (juce::File::TypesOfFileToFind) and matches one of the
    wildcards (separated by ";" or ","), ignoring case as JUCE's own listings do. */
bool matches (const juce::File& entry, int kinds, const juce::String& wildcard)
{
    const auto kind = entry.isDirectory() ? juce::File::findDirectories : juce::File::findFiles;

    if ((kinds & kind) == 0 || ((kinds & juce::File::ignoreHiddenFiles) != 0 && entry.isHidden()))
        return false;

    juce::StringArray patterns;
    patterns.addTokens (wildcard, ";,", "\"'");
    patterns.trim();
    patterns.removeEmptyStrings();

    for (const auto& pattern : patterns)
        if (::fnmatch (pattern.toRawUTF8(), entry.getFileName().toRawUTF8(), FNM_CASEFOLD) == 0)
            return true;

    return false;
}

/** Copies a folder with everything in it (as juce::File::copyDirectoryTo, through listFolder). */
bool copyFolder (const juce::File& source, const juce::File& target)
{
    if (! target.createDirectory().wasOk())
        return false;

    for (const auto& entry : listFolder (source))
    {
        const auto copy = childFileNamed (target, entry.getFileName());

        if (! (entry.isDirectory() ? copyFolder (entry, copy) : entry.copyFileTo (copy)))
            return false;
    }

    return true;
}

/** The size of the files below a folder; folders already counted (reached again through links) add nothing. */
juce::int64 sizeBelow (const juce::File& folder, std::set<std::pair<dev_t, ino_t>>& counted)
{
    struct stat status {};

    if (::stat (folder.getFullPathName().toRawUTF8(), &status) != 0 || ! counted.insert ({ status.st_dev, status.st_ino }).second)
        return 0;

    juce::int64 total = 0;

    for (const auto& entry : listFolder (folder))
        total += entry.isDirectory() ? sizeBelow (entry, counted) : getFileSize (entry.getFullPathName());

    return total;
}

juce::File asAbsolute (const juce::String& path)
{
    // A relative path is read as if it began at the root; a leading "~" is just a name here.
    return juce::File (path.startsWithChar ('/') ? path : "/" + path);
}

} // namespace file_names

juce::String legalFileName (const juce::String& name, juce::juce_wchar replacement)
{
    // Characters other systems refuse are replaced too: names travel between machines in packs.
    const juce::String refused ("\"@#,;:<>*^|?\\/'");

    // The replacement itself must be a legal character.
    if (replacement == 0 || replacement == '/')
        replacement = '_';

    juce::String legal;

    for (auto p = name.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        legal += juce::String::charToString (refused.containsChar (c) ? replacement : c);
    }

    legal = legal.trimCharactersAtEnd (". ");

    // An empty name, or "." and "..", name no file.
    if (legal.isEmpty())
        return juce::String::charToString (replacement);

    if (file_names::utf8Bytes (legal) <= file_names::maximumNameBytes)
        return legal;

    const auto lastDot = legal.lastIndexOfChar ('.');

    if (lastDot > juce::jmax (0, legal.length() - 12))
        return file_names::fitName (legal.substring (0, lastDot), legal.substring (lastDot));

    return file_names::cutToBytes (legal, file_names::maximumNameBytes);
}

juce::File uniqueChildFile (const juce::File& folder, const juce::String& name)
{
    const auto legal = legalFileName (name);
    const auto child = childFileNamed (folder, legal);
    return child.exists() ? file_names::firstFree (folder, legal, "-", 1) : child;
}

juce::File uniqueSiblingFile (const juce::File& file)
{
    return file.exists() ? file_names::firstFree (file.getParentDirectory(), file.getFileName(), "_", 0) : file;
}

juce::File prepareTargetFile (const juce::File& file)
{
    if (file.isDirectory())
        return {};

    if (file.existsAsFile())
        file.deleteFile();

    return file;
}

void copyFiles (const juce::StringArray& folders, const juce::File& destination, int kinds,
                const juce::String& wildcard, bool overwrite, bool move)
{
    destination.createDirectory();

    for (const auto& path : folders)
    {
        const auto folder = juce::File::createFileWithoutCheckingPath (path);

        if (! folder.isDirectory())
            continue;

        for (const auto& entry : listFolder (folder))
        {
            const auto target = childFileNamed (destination, entry.getFileName());

            if (! file_names::matches (entry, kinds, wildcard) || (! overwrite && target.exists()))
                continue;

            if (move)
                entry.moveFileTo (target);
            else if (entry.isDirectory())
                file_names::copyFolder (entry, target);
            else
                entry.copyFileTo (target);
        }
    }
}

juce::int64 folderSize (const juce::File& folder)
{
    std::set<std::pair<dev_t, ino_t>> counted;
    return file_names::sizeBelow (folder, counted);
}

juce::String fileNameOfPath (const juce::String& path)
{
    return file_names::asAbsolute (path).getFileName();
}

juce::String fileExtensionOfPath (const juce::String& path)
{
    return file_names::asAbsolute (path).getFileExtension();
}

juce::String fileStemOfPath (const juce::String& path)
{
    return file_names::asAbsolute (path).getFileNameWithoutExtension();
}

juce::String toForwardSlashes (const juce::String& path)
{
    return path.replaceCharacter ('\\', '/');
}

juce::String toRootedSlashPath (const juce::String& path)
{
    return "/" + path.replaceCharacter (':', '/');
}

} // namespace vice
