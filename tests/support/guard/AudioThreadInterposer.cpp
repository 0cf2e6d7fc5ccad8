// The C entry points the allocation guard watches, replaced in the test program itself so that
// every library's calls (JUCE, the stretcher, FFmpeg, the C++ runtime's operator new) resolve here
// first. Each notes the call and forwards to the C library's own implementation.

#include "tests/support/guard/GuardRecord.h"

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define CALDERWAVE_GUARD_UNDER_SANITIZER 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define CALDERWAVE_GUARD_UNDER_SANITIZER 1
 #endif
#endif

#if CALDERWAVE_GUARD_UNDER_SANITIZER

// The sanitizer's runtime defines these entry points itself; replacing them would take its
// bookkeeping away. Its allocation hooks still show heap use.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*onMalloc) (const volatile void*, std::size_t),
                                                          void (*onFree) (const volatile void*));

namespace test_support::allocation_guard
{
namespace
{
void onMalloc (const volatile void*, std::size_t) { note (AllocationGuard::heapUse, "an allocation"); }
void onFree (const volatile void*) { note (AllocationGuard::heapUse, "free"); }
[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onMalloc, onFree);
} // namespace

bool interposesLocksAndSystemCalls() noexcept { return false; }
} // namespace test_support::allocation_guard

#else

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

namespace test_support::allocation_guard
{
bool interposesLocksAndSystemCalls() noexcept { return true; }
} // namespace test_support::allocation_guard

namespace audio_thread_interposer
{
using test_support::AllocationGuard;
using test_support::allocation_guard::note;

/** The C library's implementation of a replaced function, looked up once. A plain atomic, not a
    function-local static: static initialisation may itself lock a mutex. */
template <typename Function>
class NextSymbol
{
public:
    constexpr NextSymbol (const char* symbolName, const char* symbolVersion = nullptr) noexcept
        : name (symbolName), version (symbolVersion) {}

    Function get() noexcept
    {
        auto* found = address.load (std::memory_order_acquire);
        if (found == nullptr)
        {
            // The condition-variable calls come in two versions; the default one is the newer.
            found = version != nullptr ? dlvsym (RTLD_NEXT, name, version) : nullptr;
            if (found == nullptr)
                found = dlsym (RTLD_NEXT, name);
            address.store (found, std::memory_order_release);
        }
        return reinterpret_cast<Function> (found);
    }

private:
    const char* name;
    const char* version;
    std::atomic<void*> address { nullptr };
};

NextSymbol<int (*) (pthread_mutex_t*)> nextMutexLock { "pthread_mutex_lock" };
NextSymbol<int (*) (pthread_cond_t*, pthread_mutex_t*)> nextCondWait { "pthread_cond_wait", "GLIBC_2.3.2" };
NextSymbol<int (*) (pthread_cond_t*, pthread_mutex_t*, const timespec*)> nextCondTimedWait { "pthread_cond_timedwait", "GLIBC_2.3.2" };
NextSymbol<int (*) (pthread_cond_t*)> nextCondSignal { "pthread_cond_signal", "GLIBC_2.3.2" };
NextSymbol<int (*) (pthread_cond_t*)> nextCondBroadcast { "pthread_cond_broadcast", "GLIBC_2.3.2" };
NextSymbol<ssize_t (*) (int, void*, size_t)> nextRead { "read" };
NextSymbol<ssize_t (*) (int, const void*, size_t)> nextWrite { "write" };
NextSymbol<long (*) (long, ...)> nextSyscall { "syscall" };
NextSymbol<int (*) (sem_t*)> nextSemPost { "sem_post" }, nextSemWait { "sem_wait" };
NextSymbol<int (*) (sem_t*, const timespec*)> nextSemTimedWait { "sem_timedwait" };
NextSymbol<int (*) (sem_t*, clockid_t, const timespec*)> nextSemClockWait { "sem_clockwait" };

/** Looks every function up before main: the first call may come on a real-time thread. */
[[maybe_unused]] const bool resolved = []
{
    nextMutexLock.get(); nextCondWait.get(); nextCondTimedWait.get(); nextCondSignal.get();
    nextCondBroadcast.get(); nextRead.get(); nextWrite.get(); nextSyscall.get();
    nextSemPost.get(); nextSemWait.get(); nextSemTimedWait.get(); nextSemClockWait.get();
    return true;
}();

bool isPowerOfTwo (std::size_t n) noexcept { return n != 0 && (n & (n - 1)) == 0; }
} // namespace audio_thread_interposer

// glibc's own allocator, exported under these names for replacements like this one.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void* __libc_memalign (std::size_t, std::size_t);
extern "C" void __libc_free (void*);

extern "C"
{
using namespace audio_thread_interposer;

void* malloc (std::size_t size)
{
    note (AllocationGuard::heapUse, "malloc");
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    note (AllocationGuard::heapUse, "calloc");
    return __libc_calloc (count, size);
}

void* realloc (void* block, std::size_t size)
{
    note (AllocationGuard::heapUse, "realloc");
    return __libc_realloc (block, size);
}

void free (void* block)
{
    if (block != nullptr)
        note (AllocationGuard::heapUse, "free");
    __libc_free (block);
}

void* memalign (std::size_t alignment, std::size_t size)
{
    note (AllocationGuard::heapUse, "memalign");
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    note (AllocationGuard::heapUse, "aligned_alloc");
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    note (AllocationGuard::heapUse, "posix_memalign");
    if (alignment < sizeof (void*) || ! isPowerOfTwo (alignment))
        return EINVAL;
    void* block = __libc_memalign (alignment, size);
    if (block == nullptr)
        return ENOMEM;
    *result = block;
    return 0;
}

// On a real-time thread the lock is tried first: a free mutex costs what a try-lock costs, a held
// one makes the thread wait, which is the offence.
int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    if (test_support::allocation_guard::isInRealTimeSection())
    {
        if (const auto tried = pthread_mutex_trylock (mutex); tried != EBUSY)
        {
            test_support::allocation_guard::noteUncontendedLock();
            return tried;
        }
        note (AllocationGuard::lockUse, "pthread_mutex_lock (held by another thread)");
    }
    return nextMutexLock.get() (mutex);
}

int pthread_cond_wait (pthread_cond_t* condition, pthread_mutex_t* mutex)
{
    note (AllocationGuard::lockUse, "pthread_cond_wait");
    return nextCondWait.get() (condition, mutex);
}

int pthread_cond_timedwait (pthread_cond_t* condition, pthread_mutex_t* mutex, const timespec* deadline)
{
    note (AllocationGuard::lockUse, "pthread_cond_timedwait");
    return nextCondTimedWait.get() (condition, mutex, deadline);
}

int pthread_cond_signal (pthread_cond_t* condition)
{
    note (AllocationGuard::lockUse, "pthread_cond_signal");
    return nextCondSignal.get() (condition);
}

int pthread_cond_broadcast (pthread_cond_t* condition)
{
    note (AllocationGuard::lockUse, "pthread_cond_broadcast");
    return nextCondBroadcast.get() (condition);
}

// A semaphore's post and its wait with a deadline are how the audio thread may hand work to other
// real-time threads and take it back; a wait without one is a wait for ever.
int sem_post (sem_t* semaphore)
{
    test_support::allocation_guard::noteSemaphoreCall();
    return nextSemPost.get() (semaphore);
}

int sem_wait (sem_t* semaphore)
{
    note (AllocationGuard::lockUse, "sem_wait");
    return nextSemWait.get() (semaphore);
}

int sem_timedwait (sem_t* semaphore, const timespec* deadline)
{
    test_support::allocation_guard::noteSemaphoreCall();
    return nextSemTimedWait.get() (semaphore, deadline);
}

int sem_clockwait (sem_t* semaphore, clockid_t clock, const timespec* deadline)
{
    test_support::allocation_guard::noteSemaphoreCall();
    return nextSemClockWait.get() (semaphore, clock, deadline);
}

ssize_t read (int fd, void* buffer, size_t size)
{
    note (AllocationGuard::systemCall, "read");
    return nextRead.get() (fd, buffer, size);
}

ssize_t write (int fd, const void* buffer, size_t size)
{
    note (AllocationGuard::systemCall, "write");
    return nextWrite.get() (fd, buffer, size);
}

// Every system call takes at most six arguments; passing six whatever the number is what the C
// library's own wrapper does.
long syscall (long number, ...)
{
    note (AllocationGuard::systemCall, "syscall");
    va_list arguments;
    va_start (arguments, number);
    long a[6];
    for (auto& argument : a)
        argument = va_arg (arguments, long);
    va_end (arguments);
    return nextSyscall.get() (number, a[0], a[1], a[2], a[3], a[4], a[5]);
}
}

#endif
