#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace marlowfen_engine
{

class StoreComponent;

/** The "Store" window: owns the store panel; its close button asks its owner to close it. */
class StoreDialogWindow : public juce::DialogWindow
{
public:
    /** onClose is called on the message thread when the close button is pressed; it may delete the window. */
    StoreDialogWindow (StoreComponent* content, std::function<void()> onClose);

    void closeButtonPressed() override;
    int getDesktopWindowStyleFlags() const override;

private:
    std::function<void()> closed;
};

} // namespace marlowfen_engine
