#include "remote_media/ServiceEndPool.h"

#include "remote_media/ServiceManager.h"
#include "remote_media/ServiceTask.h"
#include "services/task/AsyncThreadedTask.h"

namespace remote_media
{

ServiceEndPool::~ServiceEndPool()
{
    const juce::ScopedLock sl (lock);
    ended.clear();
}

ServiceTask* ServiceEndPool::serviceTaskOf (task::Task* notifying)
{
    if (auto* wrapping = dynamic_cast<task::AsyncThreadedTask*> (notifying))
        return dynamic_cast<ServiceTask*> (wrapping->getDecoratedTask());

    return nullptr;
}

void ServiceEndPool::rememberLabel (task::Task* notifying)
{
    auto* serviceTask = serviceTaskOf (notifying);
    auto* manager = ServiceManager::getInstanceWithoutCreating();

    if (serviceTask == nullptr || manager == nullptr)
        return;

    auto text = manager->getStatusText (serviceTask->getService());

    if (text.isNotEmpty())
    {
        const juce::ScopedLock sl (lock);
        labels[serviceTask] = text.upToFirstOccurrenceOf (":", false, false);
    }
}

void ServiceEndPool::recordEnd (task::Task* notifying, const juce::String& prefix)
{
    auto* serviceTask = serviceTaskOf (notifying);

    if (serviceTask == nullptr)
        return;

    const juce::ScopedLock sl (lock);
    juce::String label;

    if (auto found = labels.find (serviceTask); found != labels.end())
    {
        label = found->second;
        labels.erase (found);
    }

    ended[serviceTask].message = prefix + label;
}

void ServiceEndPool::setEndComponent (ServiceTask* serviceTask, juce::Component* component)
{
    const juce::ScopedLock sl (lock);
    ended[serviceTask].component.reset (component);
}

int ServiceEndPool::getEndedTaskCount() const
{
    const juce::ScopedLock sl (lock);
    return (int) ended.size();
}

juce::Component* ServiceEndPool::getEndComponent (ServiceTask* serviceTask) const
{
    const juce::ScopedLock sl (lock);
    auto found = ended.find (serviceTask);
    return found == ended.end() ? nullptr : found->second.component.get();
}

void ServiceEndPool::removeEndedTask (ServiceTask* serviceTask)
{
    std::unique_ptr<juce::Component> component;

    {
        const juce::ScopedLock sl (lock);
        auto found = ended.find (serviceTask);

        if (found == ended.end())
            return;

        component = std::move (found->second.component);
        ended.erase (found);
    }

    if (component != nullptr)
        component->setVisible (false);
}

std::map<ServiceTask*, juce::String> ServiceEndPool::getEndMessages() const
{
    const juce::ScopedLock sl (lock);
    std::map<ServiceTask*, juce::String> messages;

    for (auto& entry : ended)
        messages[entry.first] = entry.second.message;

    return messages;
}

} // namespace remote_media
