#pragma once

namespace marlowfen_engine
{

/** What a pad audio processor drives once a block: the sequence of drumming-pad hits its pad carries. */
class SequenceDriver
{
public:
    virtual ~SequenceDriver() = default;
    /** The pad's progress through its clip (0 .. 1) and the clock's beat count. Audio thread: no
        allocation, lock or system call. */
    virtual void process (double progress, double clockBeats) noexcept = 0;
    /** Whether the sequence needs the clock to run although its pad plays nothing: it records. Any thread. */
    virtual bool needsClock() const noexcept = 0;
    /** While no block runs. */
    virtual void setSampleRate (double rate) noexcept = 0;
};

} // namespace marlowfen_engine
