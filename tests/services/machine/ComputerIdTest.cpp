#include "services/machine/ComputerId.h"
#include "services/machine/Memory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace computer_id_test
{

struct MachineIdFiles : testing::Test
{
    juce::File write (const juce::String& name, const void* bytes, size_t size)
    {
        auto file = folder.getChildFile (name);
        file.replaceWithData (bytes, size);
        return file;
    }

    juce::File write (const juce::String& name, const char* text) { return write (name, text, std::strlen (text)); }

    juce::TemporaryFile temporary;
    juce::File folder = [this] { auto f = temporary.getFile(); f.createDirectory(); return f; }();

    ~MachineIdFiles() override { folder.deleteRecursively(); }
};

/** The identifier the file gives in a process of its own. */
std::int64_t computeInAnotherProcess (const juce::File& file)
{
    int fds[2];
    EXPECT_EQ (pipe (fds), 0);
    const pid_t child = fork();

    if (child == 0)
    {
        const auto id = machine::computeComputerId (file);
        [[maybe_unused]] auto written = write (fds[1], &id, sizeof (id));
        _exit (0);
    }

    close (fds[1]);
    std::int64_t id = 0;
    EXPECT_EQ (read (fds[0], &id, sizeof (id)), (ssize_t) sizeof (id));
    close (fds[0]);
    waitpid (child, nullptr, 0);
    return id;
}

TEST_F (MachineIdFiles, StableAcrossRunsAndDifferentForAnotherMachine)
{
    const auto first = write ("a", "0123456789abcdef0123456789abcdef\n");
    const auto other = write ("b", "fedcba9876543210fedcba9876543210\n");
    const auto sameWithoutLineBreak = write ("c", "0123456789ABCDEF0123456789ABCDEF");

    const auto id = machine::computeComputerId (first);
    EXPECT_NE (id, -1);
    EXPECT_NE (id, 0);
    EXPECT_EQ (computeInAnotherProcess (first), id);
    EXPECT_EQ (machine::computeComputerId (sameWithoutLineBreak), id);
    EXPECT_NE (machine::computeComputerId (other), id);

    // The machine id never shows through: the identifier is not a plain function of its digits.
    EXPECT_NE ((std::uint64_t) id, 0x0123456789abcdefull);
}

TEST_F (MachineIdFiles, MalformedFilesGiveNoIdentifier)
{
    const char overlong[] = { '\xc0', '\x80', 'a', 'b' };
    std::vector<char> huge (1 << 20, 'a');

    const juce::File files[] = {
        folder.getChildFile ("missing"),
        write ("empty", ""),
        write ("short", "0123456789abcdef\n"),
        write ("junk after", "0123456789abcdef0123456789abcdef trailing"),
        write ("junk before", " 0123456789abcdef0123456789abcdef\n"),
        write ("not hex", "0123456789abcdef0123456789abcdeg\n"),
        write ("overlong", overlong, sizeof (overlong)),
        write ("huge", huge.data(), huge.size()),
        folder,
    };

    for (const auto& file : files)
        EXPECT_EQ (machine::computeComputerId (file), -1) << file.getFileName();
}

TEST_F (MachineIdFiles, ComputedOnceThenCachedAndAResetSwitchesItOff)
{
    const auto saved = machine::getMachineIdFile();
    const auto file = write ("id", "00000000000000000000000000000001\n");
    machine::setMachineIdFile (file);

    const auto id = machine::getComputerId();
    EXPECT_EQ (id, machine::computeComputerId (file));

    write ("id", "00000000000000000000000000000002\n");
    EXPECT_EQ (machine::getComputerId(), id);

    EXPECT_EQ (machine::getComputerId (true), 0);
    EXPECT_EQ (machine::getComputerId(), 0);
    machine::setMachineIdFile (saved);
}

TEST (Memory, FiguresAreConsistent)
{
    EXPECT_GT (machine::getTotalPhysicalMemory(), 0);
    EXPECT_GT (machine::getAvailablePhysicalMemory(), 0);
    EXPECT_LE (machine::getAvailablePhysicalMemory(), machine::getTotalPhysicalMemory());
    EXPECT_GE (machine::getTotalPageFile(), machine::getTotalPhysicalMemory());
    EXPECT_GT (machine::getAvailableVirtualMemory(), 0);
    EXPECT_LT (machine::getAvailableVirtualMemory(), machine::getTotalVirtualMemory());
}

} // namespace computer_id_test
