#pragma once

#include "mapping/mapped/Chip.h"
#include "mapping/mapped/PopupWindow.h"
#include "mapping/mapped/WrappedChip.h"

namespace mapped
{

/** A wrapper that can show its chip in one popup window at a time; the window goes with the
    wrapper, or by itself when the user closes it. Message thread for the window. */
template <typename ChipClass, ClassName name>
class WindowedChip : public WrappedChip<ChipClass, name>, public PopupWindowListener
{
public:
    ~WindowedChip() override { closeWindow(); }

    void openWindow() override
    {
        if (window != nullptr)
            return;

        window = makeWindow (chip());
        window->addListener (this);
    }

    void popupWindowClosed (PopupWindow*) override
    {
        windowClosed (chip());
        window = nullptr;
    }

    PopupWindow* getWindow() const noexcept { return window; }
    Chip* clone() const override { return new WindowedChip(); }

private:
    PopupWindow* window = nullptr;

    ChipClass& chip() const { return *static_cast<ChipClass*> (this->getChip()); }

    void closeWindow()
    {
        if (window == nullptr)
            return;

        windowClosed (chip());
        delete std::exchange (window, nullptr);
    }

    /** The window of the chip class, built by the class's own function. */
    static PopupWindow* makeWindow (ChipClass& chipToShow) { return ChipClass::makeWindow (chipToShow); }
    static void windowClosed (ChipClass& shown) { ChipClass::windowClosed (shown); }
};

} // namespace mapped
