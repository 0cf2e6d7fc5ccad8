#pragma once

#include "program/framework/Program.h"

// The one way to reach the running program's parts. Each reads Program::getInstance(), which must
// exist. Message thread.
namespace program
{

control::AliasTranslator* getAliasTranslator();
juce::String getApplicationIdentifier();
/** Null before start-up created it and after shut-down. */
control::ControlCenter* getControlCenter();
juce::String getCopyrightText();
/** Null before start-up created it and after shut-down. */
ObjectRegistry* getObjectRegistry();
juce::String getFullName();
juce::String getAnalyticsPropertyId();
juce::File getUserContentDirectory();
juce::File getExecutableDirectory();
juce::String getApplicationName();
juce::String getNameWithStage();
juce::String getCompanyName();
/** Null before start-up created it and after shut-down. */
settings::SettingsFile* getSettings();
juce::String getUpdateApplicationId();
juce::URL getWebPage (int index);
juce::File getApplicationDataDirectory();
const Version& getVersion();
bool arePreferencesVisible();
void saveSettings();
void showPreferences (bool shouldShow);
void userIdentified (const juce::String& name, const juce::String& email);

} // namespace program
