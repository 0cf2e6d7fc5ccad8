#pragma once

#include "base/core/Notifier.h"
#include "base/core/Ref.h"
#include "mapping/control/Controller.h"
#include "mapping/control/ControllerListBaseListener.h"

#include <functional>

namespace control
{

/** An observable list of the controllers of one kind, for the editors and the controller mappings.
    Message thread. */
class ControllerListBase
{
public:
    virtual ~ControllerListBase() = default;

    virtual int indexOf (const Controller* controller) const = 0;
    /** Primary controllers first, then the secondary ones; null past the end. */
    virtual core::Ref<Controller> getController (int index) const = 0;
    virtual core::Ref<Controller> findById (std::int32_t id) const = 0;
    virtual int size (bool includeSecondary) const = 0;
    /** Adds the controller, renumbered first when its id is taken (and then saved when asked). */
    virtual void add (core::Ref<Controller> controller, bool secondary, bool saveIfRenumbered, bool grouped) = 0;
    virtual void remove (const Controller* controller) = 0;
    virtual void clear() = 0;
    virtual std::int32_t nextFreeId() const = 0;
    virtual std::int32_t makeUniqueId (std::int32_t id) const = 0;
    /** Lets the user edit the controller's information in a modal window; true when confirmed. */
    virtual bool editInfo (Controller& controller, juce::LookAndFeel* lookAndFeel) = 0;

    /** The dialog of editInfo, given by the editors above: the information to edit, whether it was
        confirmed. Without one nothing is edited. */
    std::function<bool (ControllerInfo& info, juce::LookAndFeel* lookAndFeel)> infoEditor;

    void addListener (ControllerListBaseListener* listener)    { listeners.addListener (listener); }
    void removeListener (ControllerListBaseListener* listener) { listeners.removeListener (listener); }
    void notifyListChanged();

private:
    using Changed = core::NullaryNotification<ControllerListBase, ControllerListBaseListener, &ControllerListBaseListener::listChanged>;
    core::Notifier<ControllerListBase, ControllerListBaseListener> listeners;
};

} // namespace control
