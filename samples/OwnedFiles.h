#pragma once

#include <juce_core/juce_core.h>

namespace samples
{

/** Deletes only what the library's own folders hold: a file is judged by its real path (its
    folder resolved, itself not a link), hidden files and links are never deleted, and a folder
    goes only when nothing at all is left in it. Any thread. */
struct OwnedFiles
{
    /** The file lies inside folder, at any depth, by real paths; links are never inside. */
    static bool isInside (const juce::File& file, const juce::File& folder);
    /** Deletes a regular, visible file that isInside folder; true when it did. */
    static bool deleteFile (const juce::File& file, const juce::File& folder);
    /** Deletes directory when it isInside folder (not folder itself) and is empty. */
    static bool deleteFolderIfEmpty (const juce::File& directory, const juce::File& folder);
    /** Deletes the visible regular files directly in directory, then directory when empty. */
    static void deleteFolderContent (const juce::File& directory, const juce::File& folder);
    /** Copies a file to a new name; true only when the copy holds every byte (JUCE's copy counts
        what it buffered, so a disk that fills up at the end goes unnoticed). A partial copy is
        deleted. */
    static bool copyWhole (const juce::File& file, const juce::File& copy);
};

} // namespace samples
