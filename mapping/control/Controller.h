#pragma once

#include "base/core/RefCounted.h"
#include "mapping/control/XmlControllerDocument.h"

#include <memory>

namespace control
{

/** One layout of an input device that a controller mapping can use: its document holds the
    information, the id and the mapping sets. Shared through core::Ref by lists, mappings and
    editors. Message thread. */
class Controller : public core::RefCounted
{
public:
    ~Controller() override;

    XmlControllerDocument& getDocument() const noexcept { return *document; }
    virtual bool isBuiltin() const = 0;
    virtual void drawIcon (juce::Graphics& g, juce::Rectangle<int> area) const = 0;
    /** A badge in the corner of its row (built-in controllers show theirs); none by default. */
    virtual void drawBadge (juce::Graphics&, juce::Rectangle<int>) const {}

protected:
    explicit Controller (std::unique_ptr<XmlControllerDocument> ownDocument);

private:
    const std::unique_ptr<XmlControllerDocument> document;
};

} // namespace control
