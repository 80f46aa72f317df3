/*
 * Starts a program on the X display, times it until the server reports a window carrying its
 * process id as mapped, lets it settle, reads its peak memory from /proc and ends it. One X
 * connection is shared by all measurements, and it has to be listening before the program is
 * spawned, or the mapping could be missed. The memory has to be read while the process still runs.
 * Any failure prints one line and exits the whole run with status 2.
 */
#include "startup.h"

#include <QByteArray>
#include <QFile>

#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves the declaration of this variable to the program.
extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for the first paint after mapping and for the history store to
// open; the peak is read after it.
constexpr auto SettleTime = std::chrono::milliseconds(2000);
// Counted from just before the spawn, so it covers the launch of the process as well.
constexpr auto MapTimeout = std::chrono::seconds(30);

// Being noreturn lets functions with a result, such as peakResidentMiB, end in a call to it.
[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "start-up measurement: %s\n", what.c_str());
    std::exit(2);
}

struct Display
{
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t pidAtom = 0;
};

// One connection for the whole run that sees every top-level window being mapped.
Display &display()
{
    // Set up by the first call and kept until the process ends; the connection is never closed in
    // between.
    static Display opened = [] {
        Display d;
        d.connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(d.connection))
            fail("cannot connect to the X display in DISPLAY");
        d.root = xcb_setup_roots_iterator(xcb_get_setup(d.connection)).data->root;
        // On the root window this mask reports changes to its direct children, whichever client
        // created them. Only the first screen's root is watched.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(d.connection, d.root, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        // The length leaves out the terminating zero: 12 bytes less 1 is 11. Waiting for this
        // reply also means that the server has handled the event mask, since it takes a client's
        // requests in order.
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(d.connection, xcb_intern_atom(d.connection, 0, sizeof name - 1, name), nullptr),
            &std::free);
        d.pidAtom = atom ? atom->atom : 0;
        return d;
    }();
    return opened;
}

pid_t windowPid(const Display &d, xcb_window_t window)
{
    const auto cookie = xcb_get_property(d.connection, 0, window, d.pidAtom, XCB_ATOM_CARDINAL, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(d.connection, cookie, nullptr), &std::free);
    // A window without the property, or with one of another type, yields a value of length 0. The
    // 0 returned then matches no started process.
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return 0;
    return pid_t(*static_cast<uint32_t *>(xcb_get_property_value(reply.get())));
}

// Waits for a MapNotify of a window that belongs to pid.
bool waitForMappedWindow(const Display &d, pid_t pid, Clock::time_point deadline)
{
    pollfd fd{xcb_get_file_descriptor(d.connection), POLLIN, 0};
    while (Clock::now() < deadline) {
        // The queue is emptied before sleeping: windowPid waits for a reply on the same
        // connection, and events read meanwhile sit in xcb's memory, where poll on the socket
        // cannot see them.
        while (xcb_generic_event_t *event = xcb_poll_for_event(d.connection)) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
            // The top bit marks events sent by another client and is masked off: 147 & 127 is 19,
            // MapNotify.
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                continue;
            const auto *mapped = reinterpret_cast<xcb_map_notify_event_t *>(event);
            if (windowPid(d, mapped->window) == pid)
                return true;
        }
        // xcb_poll_for_event returns null for an empty queue and for a broken connection alike, so
        // the two are told apart here.
        if (xcb_connection_has_error(d.connection))
            fail("the X connection broke");
        // An arriving event ends the wait at once; the 10 ms only bound how late the deadline is
        // noticed.
        poll(&fd, 1, 10);
    }
    return false;
}

// The process's own peak resident set (VmHWM), in MiB. Not ru_maxrss from
// wait4: that also counts the parent's resident set from before the exec.
double peakResidentMiB(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        fail("cannot read the status of the started program");
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The kernel gives the figure in kB: "VmHWM: 204800 kB" becomes 204800 and then 200 MiB.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    fail("the started program's status has no VmHWM");
}

// The returned pointers point into storage, which the caller must keep alive and unchanged until
// the spawn.
std::vector<char *> childEnvironment(std::vector<std::string> &storage)
{
    for (char **entry = environ; *entry; ++entry) {
        // The 16 characters include the equals sign, so longer names with the same beginning are
        // kept. The inherited entry is dropped so that the one added below is the only one.
        if (std::strncmp(*entry, "QT_QPA_PLATFORM=", 16) != 0)
            storage.emplace_back(*entry);
    }
    storage.emplace_back("QT_QPA_PLATFORM=xcb");
    std::vector<char *> pointers;
    // Taken only once storage is complete, since a growing vector moves its strings.
    for (std::string &entry : storage)
        pointers.push_back(entry.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

StartupSample measureStartup(const QString &program, const QStringList &arguments, const QString &folder)
{
    Display &d = display();
    xcb_flush(d.connection);
    // Drop whatever an earlier run left in the queue.
    while (xcb_generic_event_t *stale = xcb_poll_for_event(d.connection))
        std::free(stale);

    std::string path = QFile::encodeName(program).toStdString();
    std::vector<std::string> storage;
    std::vector<char *> env = childEnvironment(storage);
    std::vector<std::string> argumentStorage{path};
    for (const QString &argument : arguments)
        argumentStorage.push_back(QFile::encodeName(argument).toStdString());
    std::vector<char *> argv;
    for (std::string &argument : argumentStorage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string directory = QFile::encodeName(folder).toStdString();
    // The child changes folder before it executes the program, so a relative program path is
    // looked up from there.
    if (!directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    // posix_spawn returns the error number itself, hence strerror on the result and not on errno.
    const int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error)
        fail("cannot start " + path + ": " + std::strerror(error));
    const bool mapped = waitForMappedWindow(d, pid, start + MapTimeout);
    const Clock::time_point shown = Clock::now();
    double peak = 0;
    if (mapped) {
        // With no descriptors to watch, poll is a plain sleep. The time of the mapping is already
        // taken, so this does not count.
        poll(nullptr, 0, int(SettleTime.count()));
        peak = peakResidentMiB(pid);
    }

    kill(pid, SIGTERM);
    int status = 0;
    // Repeated when a signal interrupts it; the process is gone and reaped before the next
    // measurement starts.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Reported only now, so that a program without a window is ended as well.
    if (!mapped)
        fail(path + " mapped no window");
    return {std::chrono::duration<double, std::milli>(shown - start).count(), peak};
}
