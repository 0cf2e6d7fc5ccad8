/*
 * Turns the text of a mountinfo table into Volume objects and answers questions about each of
 * them. parseMountInfo splits, decodes and filters the lines, and a Volume then holds just its
 * mount entry and its root folder. Sizes, kind and label are looked up anew at each call, through
 * statvfs, /sys/class/block and /dev/disk/by-label, so two calls may give different answers. The
 * block device's name links the mount entry to the /sys tree, and it is empty for mounts without a
 * /dev/ device.
 */
#include "services/machine/Volume.h"

#include "base/vice/TextUtilities.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace machine
{

namespace volume
{

/** Undoes mountinfo's octal escapes (\040 for a blank); false for a text that is then not valid
    UTF-8 or holds a zero byte. */
bool decodeField (const std::string& field, juce::String& text)
{
    // The raw bytes are gathered first and checked as a whole afterwards, since one UTF-8
    // character may be spelt by several escapes.
    std::string bytes;

    for (size_t i = 0; i < field.size(); ++i)
    {
        // A backslash without three digits behind it is copied as it stands. The casts matter
        // because isdigit is undefined for negative char values.
        if (field[i] == '\\' && i + 3 < field.size()
            && std::isdigit ((unsigned char) field[i + 1]) && std::isdigit ((unsigned char) field[i + 2]) && std::isdigit ((unsigned char) field[i + 3]))
        {
            // For \040 this gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
            bytes += (char) (((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')) & 0xff);
            i += 3;
        }
        else
        {
            bytes += field[i];
        }
    }

    // An empty field is refused too, and on any refusal the caller's text stays untouched.
    if (bytes.empty() || bytes.find ('\0') != std::string::npos || ! vice::isStrictlyValidUtf8 (bytes.data(), bytes.size()))
        return false;

    text = vice::stringFromUtf8 (bytes.data(), bytes.size());
    return true;
}

bool isNetworkFileSystem (const juce::String& type)
{
    // Whole names are compared, case included. The list also decides which mounts without a /dev/
    // device parseMountInfo keeps.
    return juce::StringArray ({ "nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "9p" }).contains (type);
}

juce::String readLine (const juce::File& file)
{
    return file.existsAsFile() ? file.loadFileAsString().trim() : juce::String();
}

} // namespace volume

Volume::Volume (const MountEntry& mount) : entry (mount), root (mount.mountPoint) {}

std::int64_t Volume::getUniqueId() const
{
    // Derived from the mount point alone, so another device mounted at the same place gets the
    // same identity.
    return (std::int64_t) root.getFullPathName().hashCode64();
}

std::int64_t Volume::getAvailableBytes() const
{
    struct statvfs info {};
    // f_bavail leaves out blocks reserved for privileged users. Both counts are in units of
    // f_frsize: 1000 blocks of 4096 bytes give 4096000. A failing statvfs reads as 0, just like a
    // full volume.
    return statvfs (root.getFullPathName().toRawUTF8(), &info) == 0 ? (std::int64_t) info.f_bavail * (std::int64_t) info.f_frsize : 0;
}

std::int64_t Volume::getTotalBytes() const
{
    struct statvfs info {};
    return statvfs (root.getFullPathName().toRawUTF8(), &info) == 0 ? (std::int64_t) info.f_blocks * (std::int64_t) info.f_frsize : 0;
}

juce::String Volume::getBlockName() const
{
    // "/dev/sda1" gives "sda1".
    return entry.device.startsWith ("/dev/") ? juce::File (entry.device).getFileName() : juce::String();
}

Volume::Kind Volume::getKind() const
{
    // The tests run from the mount entry to the /sys tree, and the first match wins. Network
    // mounts go first because they need no block device.
    if (volume::isNetworkFileSystem (entry.fileSystem))
        return Kind::remote;

    if (entry.fileSystem == "tmpfs" || entry.fileSystem == "ramfs" || getBlockName().startsWith ("ram") || getBlockName().startsWith ("zram"))
        return Kind::ram;

    if (getBlockName().startsWith ("sr") || entry.fileSystem == "iso9660" || entry.fileSystem == "udf")
        return Kind::optical;

    // /sys/class/block/<partition> leads into the disk's folder, which tells whether it is removable.
    const auto device = juce::File ("/sys/class/block").getChildFile (getBlockName());
    // A partition's link ends in ".../sda/sda1", so the parent is the folder of disk sda. A whole
    // disk has no "partition" file, and its link already leads to the right folder.
    const auto disk = device.getChildFile ("partition").existsAsFile() ? device.getLinkedTarget().getParentDirectory() : device.getLinkedTarget();

    if (getBlockName().isNotEmpty() && volume::readLine (disk.getChildFile ("removable")) == "1")
        return Kind::removable;

    return Kind::local;
}

juce::String Volume::getDescription() const
{
    switch (getKind())
    {
        case Kind::removable: return "Removable drive";
        case Kind::remote:    return "Remote drive";
        case Kind::optical:   return "CD-ROM drive";
        case Kind::ram:       return "RAM disk";
        case Kind::local:     break;
    }

    return "Local drive";
}

juce::String Volume::getName() const
{
    juce::String label;

    // With no matching link the label stays empty and the description takes its place, as in
    // "Local drive (/)".
    for (const auto& link : juce::File ("/dev/disk/by-label").findChildFiles (juce::File::findFiles, false))
        if (link.getLinkedTarget() == juce::File (entry.device))
            label = link.getFileName();

    return (label.isNotEmpty() ? label : getDescription()) + " (" + root.getFullPathName() + ")";
}

void Volume::addToMenu (juce::PopupMenu& menu) const
{
    // Whoever matches a chosen menu item to a volume must cut getUniqueId() to int in the same
    // way.
    menu.addItem ((int) getUniqueId(), getName(), true, false);
}

bool Volume::isBootVolume() const
{
    return root == juce::File ("/");
}

bool Volume::isWritable() const
{
    // Looks at the options of this mount, not those of the file system behind it; "ro,nosuid"
    // gives false.
    return juce::StringArray::fromTokens (entry.options, ",", "").contains ("rw");
}

bool Volume::isRemovable() const
{
    // Remote volumes and RAM disks count as removable here, though isEjectable denies them.
    if (getKind() != Kind::local)
        return true;

    // Catches USB disks whose "removable" file does not say 1: getKind calls them local, but their
    // device path runs through a usb folder.
    const auto device = juce::File ("/sys/class/block").getChildFile (getBlockName()).getLinkedTarget();
    return getBlockName().isNotEmpty() && device.getFullPathName().contains ("/usb");
}

bool Volume::isEjectable() const
{
    return getKind() == Kind::removable || getKind() == Kind::optical;
}

bool Volume::isFloppy() const
{
    return getBlockName().startsWith ("fd");
}

std::vector<Volume> Volume::parseMountInfo (const std::string& text)
{
    std::vector<Volume> volumes;
    std::istringstream lines (text);

    for (std::string line; std::getline (lines, line);)
    {
        // id parent major:minor root mount-point options [optional fields] - type source super-options
        std::istringstream words (line);
        std::vector<std::string> fields;

        // Splitting at white space is sound because blanks inside a field arrive escaped.
        for (std::string word; words >> word;)
            fields.push_back (word);

        // The number of optional fields varies, so type and source can be found only by counting
        // from the "-".
        const auto separator = std::find (fields.begin(), fields.end(), "-");

        // Six fixed fields, the separator and three more make 10. "36 35 98:0 / /mnt rw - ext4
        // /dev/sda1 rw" just passes, with the separator at index 6 and 4 fields from there to the
        // end. Without a separator that last distance is 0 and the line is skipped.
        if (fields.size() < 10 || separator - fields.begin() < 6 || fields.end() - separator < 4)
            continue;

        MountEntry entry;

        if (! (volume::decodeField (fields[4], entry.mountPoint) && volume::decodeField (fields[5], entry.options)
               && volume::decodeField (*(separator + 1), entry.fileSystem) && volume::decodeField (*(separator + 2), entry.device)))
            continue;

        // Drops kernel file systems such as proc and sysfs, whose source is no /dev/ path.
        if (! entry.mountPoint.startsWith ("/") || ! (entry.device.startsWith ("/dev/") || volume::isNetworkFileSystem (entry.fileSystem)))
            continue;

        Volume volume (entry);

        if (volume.isFloppy() || volume.getUniqueId() == 0)
            continue;

        // A later mount hides the earlier one at the same point. The survivor goes to the end, so
        // the list follows the order of the last mounts.
        std::erase_if (volumes, [&volume] (const Volume& v) { return v.getRoot() == volume.getRoot(); });
        volumes.push_back (volume);
    }

    return volumes;
}

} // namespace machine
