/*
 * Keeps the process's one driver list in a function-local static that starts as an empty list.
 * Installing null puts such an empty list back, so getInstalled has an object to dereference.
 */
#include "platform/asio/AsioDriverList.h"

namespace platform::asio
{

namespace asio_driver_list
{
/** No ASIO driver exists on Linux. */
class NoDrivers : public DriverList
{
public:
    std::vector<std::string> getNames() const override { return {}; }
    std::unique_ptr<Driver> load (const std::string&) override { return nullptr; }
};

std::unique_ptr<DriverList>& installed()
{
    static std::unique_ptr<DriverList> list = std::make_unique<NoDrivers>();
    return list;
}
} // namespace asio_driver_list

DriverList& DriverList::getInstalled()
{
    return *asio_driver_list::installed();
}

std::unique_ptr<DriverList> DriverList::install (std::unique_ptr<DriverList> list)
{
    if (list == nullptr)
        list = std::make_unique<asio_driver_list::NoDrivers>();
    // The swap leaves the previous list in the parameter; a reference from getInstalled lives only
    // as long as its list.
    std::swap (list, asio_driver_list::installed());
    return list;
}

} // namespace platform::asio
