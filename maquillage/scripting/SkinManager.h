#pragma once

#include "maquillage/layout/LayoutManagerListener.h"
#include "maquillage/layout/LiveInstanceCount.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace maquillage
{

class InternalSettings;
class SkinSource;

/** Knows which skin source and which of its skins are in use. Holds the program's built-in source
    as the default, offers one list of skins (the default source's, then the user's), keeps every
    skin's parameter values between runs and calls the skin's script parameter functions after
    each load. Message thread only. */
class SkinManager : public LayoutManagerListener, private LiveInstanceCount<SkinManager>
{
public:
    /** What the manager asks of the layout manager, which implements it. */
    class Host
    {
    public:
        virtual ~Host() = default;

        /** Loads the skin with styles, scripts and layout, without saved arguments; true on success. */
        virtual bool loadApplication (SkinSource& source, int skinIndex) = 0;
        /** Reloads styles, scripts and layout with that skin of the current source. */
        virtual bool reload (int skinIndex, bool keepArguments) = 0;
        /** Clears the skin and unloads its source. */
        virtual void clearAndUnload() = 0;
        /** Runs the script synchronously under the source name; its result as text. */
        virtual juce::String evaluateScript (const juce::String& script, const juce::String& sourceName) = 0;
    };

    static SkinManager& getInstance();
    static SkinManager* getInstanceWithoutCreating();
    /** At shut-down, after the layout manager cleared the skin. */
    static void deleteInstance();

    void setHost (Host* host) noexcept { layoutHost = host; }
    /** Called by a dying source: when it is the current one, no source is current any more. */
    static void forgetSource (const SkinSource* source);
    /** Takes the program's built-in source. */
    void setDefaultSource (std::unique_ptr<SkinSource> source);
    void setInternalSettings (InternalSettings* store) noexcept { internalSettings = store; }

    SkinSource* getSkinSource() const noexcept { return currentSource; }
    int getSelectedSkinIndex() const noexcept { return selectedSkinIndex; }
    void setSelectedSkinIndex (int index) noexcept { selectedSkinIndex = index; }

    /** Makes the source current with that skin: the outgoing skin's parameters are saved, the new
        one's restored. Also called by the layout manager at the start of every load. */
    void setSource (SkinSource* source, int skinIndex);
    /** A folder source over the location (the default source for an empty one), then setSource. */
    void setSkin (const juce::String& location, int skinIndex);
    void selectDefaultSkin() { setSkin ({}, -1); }
    bool loadCurrentSkin();
    /** Saves the parameters and forgets the current source (deleted unless it is the default). */
    void unloadSource();

    bool isOtherSourceCurrent() const noexcept { return currentSource != defaultSource.get(); }
    bool isEmbeddedSkin() const;
    /** A file of the current skin; its application document for an empty path. */
    juce::String getSkinFileText (const juce::String& path) const;

    // The combined list: the default source's skins, then the user's.
    int getNumSkins() const;
    bool isUserSkinIndex (int index) const;
    bool selectSkin (int index);
    bool removeUserSkin (int index);
    juce::String getSkinName (int index) const;
    juce::String getSkinName (const juce::String& location, int skinIndex) const;
    juce::String getSkinDescription (int index) const;
    juce::Image getSkinPreview (int index) const;
    int getCurrentSkinListIndex() const;
    juce::String getCurrentUserSkinPath() const;
    /** Copies the current skin into the folder and adds it to the user's skins. */
    bool exportCurrentSkin (const juce::File& destination);

    void saveParameters();
    void restoreParameters();

    /** A colour editor of a parameter changed: a keyword parameter takes the colour (with alpha
        when its default has it) and the skin reloads. */
    void colourParameterChanged (const juce::String& paramName, const juce::String& type, juce::Colour colour);
    /** A preset's button was pressed: its values are applied and the skin reloads. */
    void presetChosen (const juce::String& presetName);
    /** A check box of a parameter changed: a keyword reloads the skin, a script is called. */
    void checkParameterChanged (const juce::String& paramName, const juce::String& type, bool ticked);

    void layoutLoaded (LayoutManager*) override;

    std::unique_ptr<juce::Drawable> getDrawable (const juce::String& name) const;
    juce::Image getImage (const juce::String& name) const;

    static int getLiveInstanceCount() noexcept { return LiveInstanceCount<SkinManager>::getLiveInstanceCount(); }

private:
    SkinManager() = default;
    ~SkinManager() override;

    int getNumDefaultSkins() const;
    juce::StringArray getUserSkins() const;
    /** Calls the script parameter function with the value, when both are safe to call with. */
    void callScriptParameter (const juce::String& name, const juce::String& value);
    void reloadKeepingArguments();
    SkinSource* adopt (std::unique_ptr<SkinSource> source);

    Host* layoutHost = nullptr;
    InternalSettings* internalSettings = nullptr;
    std::unique_ptr<SkinSource> defaultSource;
    /** Sources the manager made; they live until the source is unloaded, as the layout manager may
        still read the previous one while the next loads. */
    std::vector<std::unique_ptr<SkinSource>> madeSources;
    SkinSource* currentSource = nullptr;
    int selectedSkinIndex = -1;

    JUCE_DECLARE_NON_COPYABLE (SkinManager)
};

} // namespace maquillage
