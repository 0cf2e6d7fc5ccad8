#pragma once

#include "platform/asio/AsioDriver.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::asio
{

/** The ASIO drivers installed on the machine, and loading one by name. On Linux the installed
    list is empty; tests install a list of fakes. */
class DriverList
{
public:
    static constexpr int maxDrivers = 64;
    static constexpr int maxNameBytes = 31;

    virtual ~DriverList() = default;

    /** Up to 64 names of up to 31 bytes each. */
    virtual std::vector<std::string> getNames() const = 0;
    /** The named driver, loaded but not initialised; null when there is none. */
    virtual std::unique_ptr<Driver> load (const std::string& name) = 0;

    /** The process's list. Message thread. */
    static DriverList& getInstalled();
    /** Replaces the process's list (null: the machine's own); returns the previous one. */
    static std::unique_ptr<DriverList> install (std::unique_ptr<DriverList> list);
};

} // namespace platform::asio
