/*
 * Chooses one display in a single pass and returns its own rate, empty if it tells none, without
 * falling back to another display's.
 */
#include "video/render/DisplayRefresh.h"

namespace video
{

std::optional<double> DisplayRefresh::refreshFor (const juce::Array<DisplayRefresh>& displays,
                                                  std::optional<juce::Rectangle<int>> shownOutput)
{
    const DisplayRefresh* chosen = nullptr;
    long long mostShown = 0;
    for (const auto& display : displays)
    {
        if (! shownOutput.has_value())
        {
            if (display.isMain)
                chosen = &display;
            continue;
        }
        const auto shared = display.area.getIntersection (*shownOutput);
        const auto shown = (long long) shared.getWidth() * shared.getHeight();
        // Strictly more, so a display sharing nothing is never chosen and a tie keeps the earlier
        // one: 1200 x 1080 shared (1296000) beats 720 x 1080 (777600).
        if (shown > mostShown)
        {
            mostShown = shown;
            chosen = &display;
        }
    }
    return chosen != nullptr ? chosen->refreshHz : std::nullopt;
}

} // namespace video
