/*
 * Copies the attached controller, built-in or not, together with its mappings. The model name is
 * first stripped of its number and then given a free one, so that copying a copy counts on instead
 * of adding a second number.
 */
#include "mapping/control/ControllerToolbarDuplicateButton.h"

#include "mapping/control/ControllerFactory.h"

namespace control
{

ControllerToolbarDuplicateButton::ControllerToolbarDuplicateButton (ControllerToolbar& owner)
    : ControllerToolbarButton ("x2", owner, juce::translate ("Duplicate Controller Mappings"))
{
}

juce::String ControllerToolbarDuplicateButton::baseName (const juce::String& model)
{
    // "Pad (2)" has its bracket at 4, the number is "2" and "Pad" remains. "Pad (02)" stays whole,
    // since 2 is written back as "2", and so does "(2)", whose bracket is at 0.
    const auto open = model.lastIndexOfChar ('(');
    auto base = model;

    if (open > 0 && model.endsWithChar (')'))
    {
        const auto number = model.substring (open + 1, model.length() - 1);

        if (number.isNotEmpty() && juce::String (number.getIntValue()) == number)
            base = model.substring (0, open);
    }

    return base.trimEnd();
}

juce::String ControllerToolbarDuplicateButton::freeName (const juce::String& base, const ControllerListBase& list)
{
    const auto taken = [&list] (const juce::String& name)
    {
        for (int i = 0; i < list.size (false); ++i)
            if (list.getController (i)->getDocument().getInfo().getProperty (ControllerInfo::model) == name)
                return true;

        return false;
    };

    if (! taken (base))
        return base;

    // With "Pad" and "Pad (1)" taken the result is "Pad (2)". When all 99 are taken the base is
    // returned, so a caller cannot count on a unique name.
    for (int n = 1; n <= 99; ++n)
        if (const auto name = base + " (" + juce::String (n) + ")"; ! taken (name))
            return name;

    return base;
}

void ControllerToolbarDuplicateButton::perform (core::Ref<Controller> source, ControllerListBase& list)
{
    if (source == nullptr || mapping == nullptr)
        return;

    auto info = source->getDocument().getInfo();
    info.setProperty (ControllerInfo::model, freeName (baseName (info.getProperty (ControllerInfo::model)), list));
    const auto controller = ControllerFactory::getInstance()->createController (mapping->getKind(), info, &source->getDocument().getMappings());

    if (controller == nullptr)
        return;

    addAndAttach (controller, list);
    editNewInfo (*controller, nullptr);
}

} // namespace control
