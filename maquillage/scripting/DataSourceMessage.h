#pragma once

#include "base/vice/MessageListener.h"

#include <functional>

namespace maquillage
{

/** A notification of a data source on its way to the message thread, or a change to its entries
    asked for on another thread and applied there. */
class DataSourceMessage : public vice::MessageListener::Message
{
public:
    enum Kind
    {
        changed = 0,             ///< listeners get dataSourceChanged
        selectionChanged = 1,    ///< selectionChanged
        availabilityChanged = 2, ///< availabilityChanged
        itemRemoved = 3,         ///< itemRemoved with the index
        postedChange = 4         ///< the source runs the change; listeners hear what it posts
    };

    DataSourceMessage (int kind, int index) noexcept : Message (kind, index, 0, nullptr) {}

    explicit DataSourceMessage (std::function<void()> changeToApply)
        : Message (postedChange, 0, 0, nullptr), change (std::move (changeToApply))
    {
    }

    int getKind() const noexcept { return intParameter1; }

    /** The removed entry's index for itemRemoved, else 0. */
    int getIndex() const noexcept { return intParameter2; }

    const std::function<void()> change;
};

} // namespace maquillage
