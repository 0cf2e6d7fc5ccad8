#pragma once

#include <juce_core/juce_core.h>

namespace vice
{

/** Any thread. Whether the path's status can be read; with mustBeFile also that it is no folder. */
bool pathExists (const juce::String& path, bool mustBeFile);

/** Any thread. The size in bytes, 0 when the path cannot be examined. */
juce::int64 getFileSize (const juce::String& path);

/** Any thread. The folder's child with exactly this one-part name: unlike juce::File::getChildFile,
    a name beginning with "~" stays inside the folder. */
juce::File childFileNamed (const juce::File& folder, const juce::String& name);

/** Any thread. The entries of a folder (never "." or ".."), in no particular order. Names that are
    no valid UTF-8 are left out: no juce::File can name them, and JUCE's own listings
    (findChildFiles, RangedDirectoryIterator, copyDirectoryTo) overflow the heap on them, so every
    folder that may hold files from outside is listed here. */
juce::Array<juce::File> listFolder (const juce::File& folder);

/** Any thread. The path of one of the user's standard folders, empty on failure. */
juce::String getSpecialFolder (juce::File::SpecialLocationType folder);

/** Any thread. The base folder for the user's local application data ($XDG_DATA_HOME, by default
    ~/.local/share); an empty file object when it cannot be found. */
juce::File getLocalAppDataFolder();

/** Opens the folder that holds an existing file in the desktop's file manager. Returns whether the
    file manager could be started. */
bool revealInExplorer (const juce::File& file);

/** Opens an http or https address in the desktop's web browser (through xdg-open, never a shell).
    Any other scheme, and addresses with blanks or control characters, are refused. Returns
    whether the browser could be started. */
bool openWebLink (const juce::String& url);

/** Starts an existing executable regular file, without arguments and without waiting for it.
    Returns whether it started. */
bool launchExecutable (const juce::File& file);

/** Any thread. Whether a process of this user runs an executable with the file's name. */
bool isProcessRunning (const juce::File& file);

} // namespace vice
