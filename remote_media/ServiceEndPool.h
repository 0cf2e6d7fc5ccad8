#pragma once

#include "services/task/TaskListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <unordered_map>

namespace remote_media
{

class ServiceTask;

/** The record of how each upload ended: "Finished <site>" or "Cancelled <site>", and the result
    dialog that the site attached to the ended task. Listens to every service task through the
    manager. Notifications on the message thread; the queries from any thread. */
class ServiceEndPool : public task::TaskListener
{
public:
    ServiceEndPool() = default;
    /** Deletes the dialogs it still holds. */
    ~ServiceEndPool() override;

    void taskUpdated (task::Task* t) override { rememberLabel (t); }
    void taskProgressChanged (task::Task* t, float) override { rememberLabel (t); }
    void taskAborted (task::Task* t) override { recordEnd (t, "Cancelled "); }
    void taskFinished (task::Task* t) override { recordEnd (t, "Finished "); }

    /** Takes the component; it goes with the record of that task. */
    void setEndComponent (ServiceTask* serviceTask, juce::Component* component);

    int getEndedTaskCount() const;
    juce::Component* getEndComponent (ServiceTask* serviceTask) const;
    /** Forgets the record and deletes its component. */
    void removeEndedTask (ServiceTask* serviceTask);
    std::map<ServiceTask*, juce::String> getEndMessages() const;

private:
    struct Ended
    {
        juce::String message;
        std::unique_ptr<juce::Component> component;
    };

    static ServiceTask* serviceTaskOf (task::Task* notifying);
    void rememberLabel (task::Task* notifying);
    void recordEnd (task::Task* notifying, const juce::String& prefix);

    std::unordered_map<ServiceTask*, Ended> ended;
    std::unordered_map<ServiceTask*, juce::String> labels;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (ServiceEndPool)
};

} // namespace remote_media
