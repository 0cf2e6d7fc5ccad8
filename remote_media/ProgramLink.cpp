/*
 * Keeps the current link in an atomic pointer that starts null, read and replaced without a lock.
 */
#include "remote_media/ProgramLink.h"

#include <atomic>

namespace remote_media
{

namespace program_link
{
std::atomic<ProgramLink*> installed { nullptr };
}

void setProgramLink (ProgramLink* link)
{
    program_link::installed.store (link);
}

ProgramLink* getProgramLink()
{
    return program_link::installed.load();
}

} // namespace remote_media
