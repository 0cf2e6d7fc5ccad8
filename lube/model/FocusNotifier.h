#pragma once

#include "base/core/Notification.h"
#include "base/core/Notifier.h"
#include "base/core/RefCounted.h"
#include "lube/model/FocusListener.h"

namespace lube
{

/** Tells its listeners that something gained or lost the focus. Shared through core::Ref. */
class FocusNotifier : public core::RefCounted,
                      public core::Notifier<FocusNotifier, FocusListener>
{
public:
    void notifyFocusEntered();
    void notifyFocusLeft();

private:
    JUCE_LEAK_DETECTOR (FocusNotifier)
};

} // namespace lube
