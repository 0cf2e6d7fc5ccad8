#pragma once

#include "lube/model/Id.h"
#include "lube/model/Index.h"
#include "lube/model/Type.h"

#include <map>
#include <memory>
#include <vector>

namespace lube
{

/** The registry of type names and numbers: every registered type has a fixed name and a fixed
    lube::Id, and is found again by either or by its position. It is complete when constructed and
    only read afterwards, so any thread may query it. The types are not owned. */
class Types
{
public:
    /** Registers the built-in types, identifiers 0 ("void") to 30 ("LimitedText"). */
    Types();
    virtual ~Types();

    /** The process-wide registry, made on first use. Any thread. */
    static const Types& getInstance();

    /** Registers the type; a name or identifier registered before now maps to this type. */
    void registerType (const Type* type, const juce::String& name, Id id);

    /** Registers the built-in table's entry with the identifier; nothing outside 0 to 30. */
    void registerBuiltin (Id id);

    Index getNumTypes() const noexcept;

    /** The type at the position of registration, or null. */
    const Type* getType (Index index) const noexcept;
    const Type* getType (Id id) const noexcept;
    /** The type of exactly that name (case-sensitive), or null. */
    const Type* getType (const juce::String& name) const noexcept;

    /** The type's identifier; 0 for null and for types that are not registered. */
    Id getId (const Type* type) const noexcept;
    Id getId (const juce::String& name) const noexcept;

    /** The type's name; the shared empty text for null and for types that are not registered. */
    const juce::String& getName (const Type* type) const noexcept;
    const juce::String& getName (Id id) const noexcept;

private:
    struct Record;
    std::unique_ptr<Record> record;

    Types (const Types&) = delete;
    Types& operator= (const Types&) = delete;
};

} // namespace lube
