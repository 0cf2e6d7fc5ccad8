#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace test_support
{

/** Another program's clipboard, as far as the code under test can tell: a window on an X
    connection of its own that owns the CLIPBOARD selection and answers requests for it from a
    thread of its own with the given bytes, as the given type ("UTF8_STRING" or "STRING"), whole
    or, with a piece size, by the incremental protocol. A request for another type is refused.
    Made and destroyed on the test's thread. */
class X11SelectionOwner
{
public:
    X11SelectionOwner (std::string bytes, std::string type, std::size_t incrementalPiece = 0);
    ~X11SelectionOwner();

    X11SelectionOwner (const X11SelectionOwner&) = delete;
    X11SelectionOwner& operator= (const X11SelectionOwner&) = delete;

    /** True once the window owns the selection. */
    bool owns() const noexcept { return owning.load(); }

    /** Requests answered with the bytes so far. */
    int getTransfersDone() const noexcept { return transfersDone.load(); }

private:
    void run();

    std::string bytes, type;
    std::size_t piece;
    std::atomic<bool> owning { false }, stopping { false };
    std::atomic<int> transfersDone { 0 };
    std::thread thread;
};

} // namespace test_support
