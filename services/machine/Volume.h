#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

namespace machine
{

/** Something with a size in bytes. */
class PhysicalStorage
{
public:
    virtual ~PhysicalStorage() = default;
    virtual std::int64_t getAvailableBytes() const = 0;
    virtual std::int64_t getTotalBytes() const = 0;
};

/** What a tree of storage shows of an item. */
class DisplayableTreeItem
{
public:
    virtual ~DisplayableTreeItem() = default;
    virtual juce::String getName() const = 0;
    virtual juce::String getDescription() const = 0;
    virtual void addToMenu (juce::PopupMenu& menu) const = 0;
};

/** A mounted file system, as one line of /proc/self/mountinfo tells it. */
struct MountEntry
{
    juce::String mountPoint, device, fileSystem, options;
};

/** One storage volume: a mounted file system with its kind, sizes and properties. Its identity is
    the 64-bit hash of its mount point. Any thread. */
class Volume : public PhysicalStorage, public DisplayableTreeItem
{
public:
    explicit Volume (const MountEntry& entry);

    const juce::File& getRoot() const noexcept { return root; }
    const juce::String& getDevice() const noexcept { return entry.device; }
    std::int64_t getUniqueId() const;

    std::int64_t getAvailableBytes() const override;
    std::int64_t getTotalBytes() const override;

    /** The label (or, without one, the description) followed by " (" mount point ")". */
    juce::String getName() const override;
    /** "Removable drive", "Local drive", "Remote drive", "CD-ROM drive" or "RAM disk". */
    juce::String getDescription() const override;
    /** An item numbered with the identity (cut to 32 bits) showing the name. */
    void addToMenu (juce::PopupMenu& menu) const override;

    bool isBootVolume() const;
    bool isWritable() const;
    bool isRemovable() const;
    bool isEjectable() const;
    bool isFloppy() const;
    juce::String getFileSystem() const { return entry.fileSystem; }

    /** The volumes of a mountinfo text: file systems on block devices and network file systems,
        one per mount point (the last mount wins), floppies left out. Lines that are malformed or
        whose texts are not valid UTF-8 are skipped. */
    static std::vector<Volume> parseMountInfo (const std::string& text);

private:
    enum class Kind { local, removable, remote, optical, ram };
    Kind getKind() const;
    juce::String getBlockName() const;

    MountEntry entry;
    juce::File root;
};

} // namespace machine
