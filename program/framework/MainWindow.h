#pragma once

#include "base/vice/FullScreenHelper.h"
#include "base/vice/Window.h"
#include "program/framework/KeyboardFocusWatch.h"
#include "program/framework/MainWindowApplication.h"
#include "services/settings/SettingsListener.h"

#include <optional>

namespace program
{

/** The program's main window. It shows the product's content, keeps its position, size, maximised
    and full-screen state in the framework's settings and follows changes of those settings. Moves
    and resizes made while the application still starts are not stored. Message thread. */
class Program::MainWindowApplication::Window : public vice::Window,
                                              public settings::SettingsListener
{
public:
    /** Hidden until the application shows it; empty when the product makes no content. */
    explicit Window (Program& program);
    ~Window() override;

    void resized() override;
    void moved() override;
    void closeButtonPressed() override;
    void settingChanged (settings::SettingsManager* manager, int id) override;

    vice::FullScreenHelper& getFullScreenHelper() noexcept { return fullScreen; }

private:
    void addKeyListeners();
    void applyStoredBounds();

    /** The window's own bounds in a frame at the position with the stored outer size, limited by
        the resize limits. */
    juce::Rectangle<int> contentBoundsFor (juce::Point<int> framePosition, juce::Point<int> outerSize) const;
    juce::BorderSize<int> getNativeFrame() const;
    /** Where the native frame's top left corner is (the window's own without a frame). */
    juce::Point<int> getFramePosition() const;
    /** Once the frame is known, puts the frame at the stored position with the stored outer size,
        which were applied before it was known. */
    void fitStoredBoundsToFrame();

    /** Whether the application has finished starting (window changes are stored from then on). */
    static bool isStoringChanges();
    void rememberDisplay();
    void setSetting (int id, const settings::PropertyValue& value);

    Program& program;
    std::unique_ptr<juce::MenuBarModel> menuBarModel;
    vice::FullScreenHelper fullScreen { *this };
    std::unique_ptr<KeyboardFocusWatch> keyboardFocus;
    const vice::WindowSettings& windowOptions;
    /** The stored frame position and outer size applied while the native frame was not known yet. */
    std::optional<juce::Rectangle<int>> boundsAwaitingFrame;
    int currentDisplayIndex = 0;
    double currentDisplayScale = 1.0;
    bool listening = false;
};

} // namespace program
