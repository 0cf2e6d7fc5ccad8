#include "midi/vesk/VeskMidiThread.h"

namespace vesk
{

VeskMidiThread::VeskMidiThread (Sender sender) : juce::Thread ("VeskMidiThread"), send (std::move (sender)) {}

VeskMidiThread::~VeskMidiThread()
{
    stop();
}

void VeskMidiThread::queue (VeskRequest request)
{
    {
        const juce::ScopedLock scoped (lock);
        requests.push_back (std::move (request));
    }

    wake.signal();
}

void VeskMidiThread::dropAll()
{
    const juce::ScopedLock scoped (lock);
    requests.clear();
}

void VeskMidiThread::stop()
{
    signalThreadShouldExit();
    wake.signal();
    stopThread (5000);
    dropAll();
}

void VeskMidiThread::run()
{
    while (! threadShouldExit())
    {
        std::optional<VeskRequest> request;
        {
            const juce::ScopedLock scoped (lock);

            if (! requests.empty())
            {
                request = std::move (requests.front());
                requests.pop_front();
            }
        }

        if (! request)
        {
            wake.wait();
            continue;
        }

        send (*request);
        sleep (1);
    }
}

} // namespace vesk
