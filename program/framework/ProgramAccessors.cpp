/*
 * Forwards plain function calls to the one running program, so that other code need not hold a
 * pointer to it. Every function looks the program up afresh and passes its method's result
 * straight on. Nothing is cached here, so a pointer fetched before start-up created its object
 * stays null in the caller's hands, while a new call sees the object.
 */
#include "program/framework/ProgramAccessors.h"

#include "program/framework/Program.h"

namespace program
{

namespace program_accessors
{
    Program& running()
    {
        auto* program = Program::getInstance();
        // A precondition that the assertion checks in debug builds only: call these functions only
        // while a Program exists.
        jassert (program != nullptr);
        return *program;
    }
} // namespace program_accessors

using program_accessors::running;

control::AliasTranslator* getAliasTranslator()       { return running().getAliasTranslator(); }
juce::String getApplicationIdentifier()              { return running().getApplicationIdentifier(); }
control::ControlCenter* getControlCenter()           { return running().getControlCenter(); }
juce::String getCopyrightText()                      { return running().getCopyrightText(); }
ObjectRegistry* getObjectRegistry()                  { return running().getObjectRegistry(); }
// Goes through the virtual hook, so a product's override decides the answer.
juce::String getFullName()                           { return running().getFullName(); }
juce::String getAnalyticsPropertyId()                { return running().getAnalyticsPropertyId(); }
juce::File getUserContentDirectory()                 { return running().getUserContentDirectory(); }
juce::File getExecutableDirectory()                  { return running().getExecutableDirectory(); }
juce::String getApplicationName()                    { return running().getProductName(); }
juce::String getNameWithStage()                      { return running().getNameWithStage(); }
// Takes the name given to the constructor, so an override of the virtual getCompanyName does not
// show here.
juce::String getCompanyName()                        { return running().getGivenCompanyName(); }
settings::SettingsFile* getSettings()                { return running().getSettings(); }
juce::String getUpdateApplicationId()                { return running().getUpdateApplicationId(); }
juce::URL getWebPage (int index)                     { return running().getWebPage (index); }
juce::File getApplicationDataDirectory()             { return running().getApplicationDataDirectory(); }
// The reference points into the program and lasts no longer than it does.
const Version& getVersion()                          { return running().getVersion(); }
bool arePreferencesVisible()                         { return running().arePreferencesVisible(); }
void saveSettings()                                  { running().saveSettings(); }
void showPreferences (bool shouldShow)               { running().showPreferences (shouldShow); }
void userIdentified (const juce::String& name, const juce::String& email) { running().userIdentified (name, email); }

} // namespace program
