#include "services/machine/ComputerIdRetriever.h"
#include "services/machine/Eject.h"
#include "services/machine/LocalStorage.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/PrivateBusDaemon.h"

#include <gtest/gtest.h>

namespace local_storage_test
{

using machine::Volume;

const char* const twoDisks =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "25 22 0:21 / /proc rw,nosuid - proc proc rw\n"
    "30 22 8:17 / /media/user/My\\040Stick rw,nosuid shared:7 - vfat /dev/sdb1 rw\n"
    "31 22 0:40 / /mnt/share rw - nfs4 server:/export rw\n"
    "32 22 2:0 / /mnt/floppy rw - vfat /dev/fd0 rw\n";

TEST (Volume, MountTableLinesBecomeVolumes)
{
    const auto volumes = Volume::parseMountInfo (twoDisks);
    ASSERT_EQ (volumes.size(), 3u);
    EXPECT_EQ (volumes[0].getRoot(), juce::File ("/"));
    EXPECT_TRUE (volumes[0].isBootVolume());
    EXPECT_TRUE (volumes[0].isWritable());
    EXPECT_EQ (volumes[1].getRoot(), juce::File ("/media/user/My Stick"));
    EXPECT_EQ (volumes[1].getFileSystem(), "vfat");
    EXPECT_EQ (volumes[2].getDescription(), "Remote drive");
    EXPECT_TRUE (volumes[2].isRemovable());
    EXPECT_TRUE (volumes[2].getName().endsWith (" (/mnt/share)"));
    EXPECT_NE (volumes[0].getUniqueId(), volumes[1].getUniqueId());

    juce::PopupMenu menu;
    volumes[2].addToMenu (menu);
    EXPECT_EQ (menu.getNumItems(), 1);
}

TEST (Volume, HostileMountTableLinesAreSkipped)
{
    const std::string lines[] = {
        "",
        "garbage",
        "30 22 8:17 / /media/x rw - vfat",                                   // cut short
        "30 22 8:17 / /media/\xc0\xae rw - vfat /dev/sdb1 rw",               // overlong UTF-8
        "30 22 8:17 / /media/\xff\xfe rw - vfat /dev/sdb1 rw",               // not UTF-8
        "30 22 8:17 / /media/a\\000b rw - vfat /dev/sdb1 rw",                // a zero byte
        "30 22 8:17 / relative rw - vfat /dev/sdb1 rw",
        "30 22 8:17 / /media/y rw - tmpfs tmpfs rw",                         // not a device
        std::string (100000, 'x'),
    };

    for (const auto& line : lines)
        EXPECT_TRUE (Volume::parseMountInfo (line + "\n").empty()) << line.substr (0, 60);

    // Junk around a good line leaves the good line.
    EXPECT_EQ (Volume::parseMountInfo ("junk\n22 1 8:1 / / rw - ext4 /dev/sda1 rw\n\xff\n").size(), 1u);
}

struct Log : machine::LocalStorageListener
{
    void volumesAdded (machine::LocalStorage*, const machine::VolumeList& v) override { add ("added", v); }
    void volumesRemoved (machine::LocalStorage*, const machine::VolumeList& v) override { add ("removed", v); }
    void volumesChanged (machine::LocalStorage*, const machine::VolumeList& v) override { add ("changed", v); }

    void add (const char* what, const machine::VolumeList& volumes)
    {
        juce::StringArray roots;

        for (const auto& v : volumes)
            roots.add (v.getRoot().getFullPathName());

        events.add (juce::String (what) + " " + roots.joinIntoString (","));
    }

    juce::StringArray events;
};

TEST (LocalStorage, TellsWhatAppearedAndDisappeared)
{
    juce::TemporaryFile table;
    table.getFile().replaceWithText ("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n");
    machine::LocalStorage storage (table.getFile(), false);
    Log early;
    storage.addListener (&early);
    storage.refresh (true);

    table.getFile().replaceWithText ("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n30 22 8:17 / /media/stick rw - vfat /dev/sdb1 rw\n");
    storage.refresh (false);

    // Added while the addition waits for the message thread: it hears of it once, later.
    Log late;
    storage.addListener (&late);
    EXPECT_EQ (late.events, juce::StringArray ({ "added /", "changed /" }));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return late.events.size() > 2; }));

    table.getFile().replaceWithText ("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n");
    storage.refresh (true);

    EXPECT_EQ (early.events, juce::StringArray ({ "added ", "changed ", "changed /", "added /", "changed /,/media/stick",
                                                  "added /media/stick", "changed /", "removed /media/stick" }));
    EXPECT_EQ (late.events, juce::StringArray ({ "added /", "changed /", "changed /,/media/stick", "added /media/stick",
                                                 "changed /", "removed /media/stick" }));
    storage.removeListener (&early);
    storage.removeListener (&late);
}

TEST (LocalStorage, PollsTheRealMountTable)
{
    machine::LocalStorage storage;
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! storage.getVolumes().empty(); }, 20000));
    EXPECT_GT (storage.getTotalBytes(), 0);
}

TEST (Eject, ReportsWhatReallyHappened)
{
    const Volume stick ({ "/media/stick", "/dev/sdb1", "vfat", "rw" });

    const auto noBus = machine::ejectVolumeNow (stick, "unix:path=/nonexistent/calderwave-test-bus");
    EXPECT_FALSE (noBus.ejected);
    EXPECT_TRUE (noBus.reason.contains ("no system bus")) << noBus.reason;

    const auto remote = machine::ejectVolumeNow (Volume ({ "/mnt/share", "server:/export", "nfs4", "rw" }));
    EXPECT_FALSE (remote.ejected);
    EXPECT_TRUE (remote.reason.contains ("not a block device"));

    // A private bus where udisks2 does not run.
    test_support::PrivateBusDaemon bus;
    ASSERT_TRUE (bus.isRunning());
    const auto address = bus.getAddress();

    const auto withoutUdisks = machine::ejectVolumeNow (stick, address);
    EXPECT_FALSE (withoutUdisks.ejected);
    EXPECT_TRUE (withoutUdisks.reason.contains ("udisks2 is not running")) << withoutUdisks.reason;
}

TEST (Eject, WithoutTheStorageServicesItFailsAtOnceAndWithThemItAnswersLater)
{
    const Volume remote ({ "/mnt/share", "server:/export", "nfs4", "rw" });
    std::optional<machine::EjectResult> outcome;

    machine::ejectVolume (remote, [&] (const machine::EjectResult& r) { outcome = r; });
    ASSERT_TRUE (outcome.has_value());
    EXPECT_FALSE (outcome->ejected);
    EXPECT_TRUE (outcome->reason.contains ("not started"));

    outcome.reset();
    machine::ComputerIdRetriever::start (true);
    machine::ejectVolume (remote, [&] (const machine::EjectResult& r) { outcome = r; });
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return outcome.has_value(); }));
    EXPECT_FALSE (outcome->ejected);
    machine::ComputerIdRetriever::shutdown();
}

} // namespace local_storage_test
