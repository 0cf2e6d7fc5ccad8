/*
 * Guards deletion with a test of real paths, and checks copies before reporting success. Both
 * folder deletions and deleteFile go through isInside, and deleteFolderContent is built from the
 * two single deletions, so their conditions hold there too.
 */
#include "samples/OwnedFiles.h"

#include <filesystem>

namespace samples
{

namespace owned_files_cpp
{
namespace fs = std::filesystem;

// symlink_status looks at the link itself instead of following it; a path that can't be examined
// counts as no link.
bool isLink (const juce::File& file)
{
    std::error_code error;
    return fs::is_symlink (fs::symlink_status (file.getFullPathName().toStdString(), error));
}

// Fails for a path that doesn't exist, so isInside needs an existing parent and folder.
bool realPath (const juce::File& file, fs::path& result)
{
    std::error_code error;
    result = fs::canonical (file.getFullPathName().toStdString(), error);
    return ! error;
}
} // namespace owned_files_cpp

bool OwnedFiles::isInside (const juce::File& file, const juce::File& folder)
{
    using namespace owned_files_cpp;

    if (file.getFullPathName().isEmpty() || isLink (file))
        return false;

    fs::path parent, root;
    if (! realPath (file.getParentDirectory(), parent) || ! realPath (folder, root))
        return false;

    const auto name = file.getFileName();
    // Only the parent was resolved, so a last part of ".." could still lead out of the folder.
    if (name.isEmpty() || name == "." || name == "..")
        return false;

    auto rootText = root.string();
    auto parentText = parent.string();
    // The closing slash keeps "/a/Samples2/" from matching "/a/Samples/".
    if (! rootText.empty() && rootText.back() != '/')
        rootText += '/';
    return (parentText + "/").rfind (rootText, 0) == 0;
}

bool OwnedFiles::deleteFile (const juce::File& file, const juce::File& folder)
{
    if (! file.existsAsFile() || file.isHidden() || file.getFileName().startsWithChar ('.') || ! isInside (file, folder))
        return false;
    return file.deleteFile();
}

bool OwnedFiles::deleteFolderIfEmpty (const juce::File& directory, const juce::File& folder)
{
    if (! directory.isDirectory() || directory == folder || ! isInside (directory, folder))
        return false;
    // The first count skips hidden entries; the iterator includes them, so a single hidden file
    // keeps the folder.
    if (directory.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles) > 0
        || juce::RangedDirectoryIterator (directory, false, "*", juce::File::findFilesAndDirectories) != juce::RangedDirectoryIterator())
        return false;
    return directory.deleteFile();
}

void OwnedFiles::deleteFolderContent (const juce::File& directory, const juce::File& folder)
{
    if (! directory.isDirectory() || ! isInside (directory, folder))
        return;
    // Subfolders aren't entered, so one that exists keeps directory in place.
    for (const auto& entry : juce::RangedDirectoryIterator (directory, false, "*", juce::File::findFiles))
        deleteFile (entry.getFile(), folder);
    deleteFolderIfEmpty (directory, folder);
}

bool OwnedFiles::copyWhole (const juce::File& file, const juce::File& copy)
{
    if (file.copyFileTo (copy) && copy.hasIdenticalContentTo (file))
        return true;
    copy.deleteFile();
    return false;
}

} // namespace samples
