#include "lube/ui/CustomHandle.h"

#include <unordered_map>

namespace lube
{

namespace custom_handle
{
    /** The handles of all components, and the listener that hands each one over when its component goes. */
    class Table : private juce::ComponentListener
    {
    public:
        static Table& getInstance()
        {
            // Never destroyed: components that outlive static destruction still find it.
            static auto* table = new Table();
            return *table;
        }

        CustomHandle* get (const juce::Component& component) const
        {
            const auto found = handles.find (&component);
            return found != handles.end() ? found->second : nullptr;
        }

        void set (juce::Component& component, CustomHandle* handle)
        {
            if (handle == nullptr)
            {
                if (handles.erase (&component) > 0)
                    component.removeComponentListener (this);

                return;
            }

            if (handles.insert_or_assign (&component, handle).second)
                component.addComponentListener (this);
        }

    private:
        std::unordered_map<const juce::Component*, CustomHandle*> handles;

        void componentBeingDeleted (juce::Component& component) override
        {
            if (auto* handle = get (component))
                handle->componentBeingDeleted (component);

            // The callback may have cleared or replaced the handle: delete what is set now.
            if (auto* handle = get (component))
            {
                set (component, nullptr);
                delete handle;
            }
        }
    };
} // namespace custom_handle

CustomHandle* CustomHandle::get (const juce::Component& component)
{
    return custom_handle::Table::getInstance().get (component);
}

void CustomHandle::set (juce::Component& component, CustomHandle* handle)
{
    custom_handle::Table::getInstance().set (component, handle);
}

} // namespace lube
