/*
 * Describes the filter unit's six tweaks as a table of setter, getter and text functions that
 * convert between normalised positions and the unit's own values. The base class is handed the
 * table along with a new unit, and createCombinator picks out some tweaks by their row number.
 */
#include "fx/fx/BiFilterFx.h"

#include "fx/audio/MelScale.h"
#include "fx/fx/DefaultTweakCombinator.h"
#include "fx/fx/EnumerableTweakCombinator.h"
#include "fx/fx/ValueText.h"

namespace fx
{

namespace bi_filter_fx
{
using Unit = audio::BiFilterUnit;

const audio::MelRange lowCutoff (50.0, 20000.0), highCutoff (50.0, 5250.0);
// Q runs from 0.707 at position 0 to 5 at position 1; both the setters and their inverses use this
// pair, so they must change together.
constexpr double resoLowest = (double) 0.707f, resoSpan = (double) 4.293f;
// Indexed by the unit's selection, so the order must follow the values of its constants.
const char* const selectionNames[] = { "None", "LPF", "HPF" };

TweakInfo real (const char* name)
{
    return { name, TweakInfo::real, 0, 3, 0.5, 1 };
}

int selectionFor (double x)
{
    // The narrow band from 0.49 to 0.51 means no filter, so a centre position that is slightly off
    // still selects None.
    return x < 0.49 ? Unit::lowPassSelected : x > 0.51 ? Unit::highPassSelected : Unit::none;
}

double positionOf (int selection)
{
    // Gives positions that selectionFor maps back to the same selection, so reading a tweak and
    // writing it back changes nothing.
    return selection == Unit::lowPassSelected ? 0.0 : selection == Unit::highPassSelected ? 1.0 : 0.5;
}

const TableFx<Unit>::Rows& rows()
{
    // The row order is the tweak index, and createCombinator relies on it: moving a row means
    // changing the numbers there. The resonance texts show the position within the range, not the
    // Q itself: a Q of 2.8535 reads as 50 percent.
    static const TableFx<Unit>::Rows table {
        { real ("Wet/Dry"), [] (Unit& u, double x) { u.setLevel (x); }, [] (const Unit& u) { return u.getLevel(); },
          [] (const Unit& u) { return value_text::percent (u.getLevel()); } },
        { real ("Active filter"), [] (Unit& u, double x) { u.setSelection (selectionFor (x)); }, [] (const Unit& u) { return positionOf (u.getSelection()); },
          [] (const Unit& u) { return juce::String (selectionNames[juce::jlimit (0, 2, u.getSelection())]); } },
        { real ("Low filter cutoff"), [] (Unit& u, double x) { u.setLowFrequency (lowCutoff.toHz (x)); },
          [] (const Unit& u) { return lowCutoff.toNormalised (u.getLowFrequency()); }, [] (const Unit& u) { return value_text::hertz (u.getLowFrequency()); } },
        { real ("Low filter reso"), [] (Unit& u, double x) { u.setLowQ (resoLowest + resoSpan * x); },
          [] (const Unit& u) { return (u.getLowQ() - resoLowest) / resoSpan; }, [] (const Unit& u) { return value_text::wholePercent ((u.getLowQ() - resoLowest) / resoSpan); } },
        { real ("High filter cutoff"), [] (Unit& u, double x) { u.setHighFrequency (highCutoff.toHz (x)); },
          [] (const Unit& u) { return highCutoff.toNormalised (u.getHighFrequency()); }, [] (const Unit& u) { return value_text::hertz (u.getHighFrequency()); } },
        { real ("High filter reso"), [] (Unit& u, double x) { u.setHighQ (resoLowest + resoSpan * x); },
          [] (const Unit& u) { return (u.getHighQ() - resoLowest) / resoSpan; }, [] (const Unit& u) { return value_text::wholePercent ((u.getHighQ() - resoLowest) / resoSpan); } },
    };
    return table;
}
} // namespace bi_filter_fx

BiFilterFx::BiFilterFx (int channels) : TableFx<audio::BiFilterUnit> ("BiFilter", std::make_unique<audio::BiFilterUnit> (channels), bi_filter_fx::rows()) {}

core::Ref<TweakCombinator> BiFilterFx::createCombinator (int index)
{
    if (index == 0)
        return core::Ref<TweakCombinator> (new EnumerableTweakCombinator (2));
    // Rows 3 and 5 are the low and high resonance. As products, inputs of 0.5 and 0.8 give 0.4,
    // where a mean would give 0.65.
    if (index == 3 || index == 5)
        return core::Ref<TweakCombinator> (new DefaultTweakCombinator());
    return TableFx<audio::BiFilterUnit>::createCombinator (index);
}

} // namespace fx
