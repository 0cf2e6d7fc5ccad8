#include "maquillage/scripting/ScriptFileChooser.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

namespace script_file_chooser
{

void chooseWithJuce (const ScriptFileChoice& choice, std::function<void (const juce::File&)> chosen)
{
    auto chooser = std::make_shared<juce::FileChooser> (choice.title, choice.startLocation, choice.patterns, true);
    auto* launched = chooser.get();

    launched->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                           [chooser, chosen] (const juce::FileChooser& finished) mutable {
                               chosen (finished.getResult());
                               // The chooser is still running this callback: it goes with a later message.
                               juce::MessageManager::callAsync ([keep = std::move (chooser)] {});
                           });
}

ScriptFileChooser& current()
{
    static ScriptFileChooser chooser;
    return chooser;
}

} // namespace script_file_chooser

void setScriptFileChooser (ScriptFileChooser chooser)
{
    script_file_chooser::current() = std::move (chooser);
}

void chooseScriptFile (const ScriptFileChoice& choice, std::function<void (const juce::File&)> chosen)
{
    if (auto& chooser = script_file_chooser::current())
        chooser (choice, std::move (chosen));
    else
        script_file_chooser::chooseWithJuce (choice, std::move (chosen));
}

} // namespace maquillage
