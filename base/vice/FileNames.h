#pragma once

#include <juce_core/juce_core.h>

namespace vice
{

/** Any thread. The name with each of the characters " @ # , ; : < > * ^ | ? \ / ' replaced, the
    trailing dots and spaces removed, and cut to 255 UTF-8 bytes at a character boundary (keeping a
    short extension). A name with nothing left becomes the replacement character alone. */
juce::String legalFileName (const juce::String& name, juce::juce_wchar replacement = '_');

/** Any thread. The folder's child named legalFileName (name), or when that exists the first free
    stem-n.extension (n = 1, 2, ...). */
juce::File uniqueChildFile (const juce::File& folder, const juce::String& name);

/** Any thread. The file when it does not exist, else the first free sibling stem_n.extension (n = 0, 1, ...). */
juce::File uniqueSiblingFile (const juce::File& file);

/** Any thread. Makes room for a new file: an existing file is deleted and returned; an existing folder
    gives the empty file object; otherwise the file itself. */
juce::File prepareTargetFile (const juce::File& file);

/** Any thread. Copies (or moves) the direct entries of each listed folder that match the kinds
    (juce::File::TypesOfFileToFind) and the wildcard into the destination folder, which is created.
    Entries whose name exists there are skipped unless overwrite is set, and so are names that are
    no valid UTF-8 (see listFolder). Failures are ignored. */
void copyFiles (const juce::StringArray& folders, const juce::File& destination, int kinds,
                const juce::String& wildcard, bool overwrite, bool move);

/** Any thread. The total size of the files in a folder and all its subfolders (links followed,
    each folder counted once; names that are no valid UTF-8 left out, see listFolder). */
juce::int64 folderSize (const juce::File& folder);

/** Any thread. Name, extension (with its dot) and stem of a path text, which may be relative. */
juce::String fileNameOfPath (const juce::String& path);
juce::String fileExtensionOfPath (const juce::String& path);
juce::String fileStemOfPath (const juce::String& path);

/** Any thread. The text with every backslash turned into a slash. */
juce::String toForwardSlashes (const juce::String& path);

/** Any thread. "/" and the text with every colon turned into a slash ("C:/x" gives "/C//x"). */
juce::String toRootedSlashPath (const juce::String& path);

} // namespace vice
