#include "mapping/mapped/NormalHistoryChip.h"

#include "mapping/mapped/HistoryComponent.h"

namespace mapped
{

NormalHistoryChip::NormalHistoryChip()
{
    addInput ("input", input, "0");
}

void NormalHistoryChip::process (mapping::ChipPin* changed)
{
    if (changed == input)
        addSample (juce::Time::currentTimeMillis(), (float) input->get());
}

void NormalHistoryChip::addSample (juce::int64 time, float value)
{
    const juce::ScopedLock guard (lock);
    samples.push_back ({ time, value });

    // Drawing stops at the newest sample older than the span: anything before it goes.
    size_t firstKept = 0;

    for (size_t i = samples.size(); i-- > 0;)
    {
        if (time - samples[i].time > spanMs)
        {
            firstKept = i;
            break;
        }
    }

    firstKept = std::min (firstKept, samples.size() >= 2 ? samples.size() - 2 : 0);
    samples.erase (samples.begin(), samples.begin() + (long) firstKept);
}

std::vector<NormalHistoryChip::Sample> NormalHistoryChip::getSamples() const
{
    const juce::ScopedLock guard (lock);
    return samples;
}

PopupWindow* NormalHistoryChip::makeWindow (NormalHistoryChip& chip)
{
    auto* window = new PopupWindow ("Oscilloscope", new HistoryComponent (chip));
    window->centreWithSize (400, 400);
    window->setResizable (false, false);
    window->setAlwaysOnTop (true);
    window->setVisible (true);
    return window;
}

} // namespace mapped
