#include "services/machine/ComputerIdRetriever.h"

#include "services/machine/ComputerId.h"
#include "services/machine/LocalStorage.h"

namespace machine
{

namespace computer_id_retriever
{

std::unique_ptr<ComputerIdRetriever> retriever;
std::unique_ptr<juce::ThreadPool> ejectPool;
bool started = false;

} // namespace computer_id_retriever

ComputerIdRetriever::ComputerIdRetriever() : juce::Thread ("ComputerIdRetriever") {}

void ComputerIdRetriever::run()
{
    getComputerId (false);
}

void ComputerIdRetriever::start (bool retrieve)
{
    using namespace computer_id_retriever;

    if (std::exchange (started, true))
        return;

    if (retrieve)
    {
        retriever.reset (new ComputerIdRetriever());
        retriever->startThread();
    }
    else
    {
        getComputerId (true);
    }

    ejectPool = std::make_unique<juce::ThreadPool> (1);
}

void ComputerIdRetriever::shutdown()
{
    using namespace computer_id_retriever;

    if (retriever != nullptr)
        retriever->waitForThreadToExit (-1);   // reading a short file: never stopped by force

    retriever.reset();
    LocalStorage::deleteInstance();

    // An eject under way is waited for: udisks2 answers or the bus call times out.
    if (ejectPool != nullptr)
        ejectPool->removeAllJobs (false, -1);

    ejectPool.reset();
    started = false;
}

juce::ThreadPool* ComputerIdRetriever::getEjectPool()
{
    return computer_id_retriever::ejectPool.get();
}

} // namespace machine
