/* Preloaded into the program by the tests: as the process ends, after main has returned and every
   static object of the program has gone, it writes down what is still there. A thread, JACK client
   or socket the shut-down forgot shows up here, and nowhere else, since the kernel ends it with
   the process. Lines: "thread <name>" for each thread besides this one, "inet <protocol> <local
   address>" for each IPv4 or IPv6 socket still open. Silent unless CALDERWAVE_EXIT_PROBE names the
   file to write. */
#define _GNU_SOURCE
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static void writeThreads (FILE* out)
{
    DIR* tasks = opendir ("/proc/self/task");
    struct dirent* entry;
    const long self = (long) gettid();

    if (tasks == NULL)
        return;

    while ((entry = readdir (tasks)) != NULL)
    {
        char path[300], name[64] = "";
        FILE* comm;

        if (entry->d_name[0] == '.' || atol (entry->d_name) == self)
            continue;

        snprintf (path, sizeof (path), "/proc/self/task/%s/comm", entry->d_name);

        if ((comm = fopen (path, "r")) != NULL)
        {
            if (fgets (name, sizeof (name), comm) != NULL)
                name[strcspn (name, "\n")] = '\0';

            fclose (comm);
        }

        fprintf (out, "thread %s\n", name);
    }

    closedir (tasks);
}

/* Whether the socket's inode is open in this process. */
static int isOpenSocket (unsigned long inode)
{
    DIR* fds = opendir ("/proc/self/fd");
    struct dirent* entry;
    char wanted[64];
    int found = 0;

    if (fds == NULL)
        return 0;

    snprintf (wanted, sizeof (wanted), "socket:[%lu]", inode);

    while (! found && (entry = readdir (fds)) != NULL)
    {
        char path[300], target[64];
        ssize_t length;

        snprintf (path, sizeof (path), "/proc/self/fd/%s", entry->d_name);
        length = readlink (path, target, sizeof (target) - 1);

        if (length > 0)
        {
            target[length] = '\0';
            found = strcmp (target, wanted) == 0;
        }
    }

    closedir (fds);
    return found;
}

/* The table's sockets that this process holds open: the table lists those of the whole network
   namespace. */
static void writeSockets (FILE* out, const char* protocol)
{
    char path[64], line[512];
    FILE* table;

    snprintf (path, sizeof (path), "/proc/self/net/%s", protocol);

    if ((table = fopen (path, "r")) == NULL)
        return;

    /* The first line names the columns. */
    if (fgets (line, sizeof (line), table) != NULL)
        while (fgets (line, sizeof (line), table) != NULL)
        {
            char local[128];
            unsigned long inode = 0;

            /* sl local remote st tx:rx tr:when retrnsmt uid timeout inode */
            if (sscanf (line, "%*s %127s %*s %*s %*s %*s %*s %*s %*s %lu", local, &inode) == 2 && isOpenSocket (inode))
                fprintf (out, "inet %s %s\n", protocol, local);
        }

    fclose (table);
}

__attribute__ ((destructor)) static void writeWhatIsLeft (void)
{
    const char* file = getenv ("CALDERWAVE_EXIT_PROBE");
    FILE* out;

    if (file == NULL || *file == '\0' || (out = fopen (file, "w")) == NULL)
        return;

    writeThreads (out);
    writeSockets (out, "tcp");
    writeSockets (out, "tcp6");
    writeSockets (out, "udp");
    writeSockets (out, "udp6");
    fputs ("end\n", out);
    fclose (out);
}
