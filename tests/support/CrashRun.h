#pragma once

// Crash runs: a forked child does work and reports each finished piece as a
// line on a pipe; the parent kills it with SIGKILL at a chosen moment (or
// lets it run into a full disk) and then checks what is left on disk against
// what was reported.

#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace zvtest {

// The child's side of a crash run: lines to the parent. Each line goes out
// in one write(); lines shorter than PIPE_BUF reach the parent whole even
// when the kill falls in the middle of the write.
class CrashChild {
public:
    explicit CrashChild(int fd) : m_fd(fd) {}

    // The child is ready (has opened what it works on): the delay before
    // the kill starts now.
    void ready() { send("O"); }
    void send(const std::string& line)
    {
        const std::string text = line + '\n';
        (void)!write(m_fd, text.data(), text.size());
    }

private:
    int m_fd;
};

struct CrashRun {
    // The child said it was ready before it ended (false also when the pipe
    // or the fork failed).
    bool ready = false;
    int status = 0; // as waitpid() gave it
    // The lines the child reported after it was ready; a last line without
    // its end is left out.
    std::vector<std::string> lines;

    bool killed() const { return WIFSIGNALED(status); }
    int exitCode() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
};

namespace crashrun_detail {

// Reads into `buffer` until the pipe is at its end or, with `toLineEnd`,
// until a line end is in it.
inline void read(int fd, std::string& buffer, bool toLineEnd)
{
    char chunk[4096];
    while (!toLineEnd || buffer.find('\n') == std::string::npos) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        buffer.append(chunk, size_t(n));
    }
}

} // namespace crashrun_detail

// Forks a child that runs `child` (which ends with _exit(); returning is
// _exit(0)) and waits for its ready line. With a `delayUs` it lets the child
// run for that many microseconds, kills it with SIGKILL and reaps it;
// without one it waits for the child to end by itself. Collects its lines.
inline CrashRun runChild(const std::function<void(CrashChild&)>& child, std::optional<int> delayUs)
{
    CrashRun run;
    int fds[2];
    if (pipe(fds) != 0)
        return run;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return run;
    }
    if (pid == 0) {
        close(fds[0]);
        CrashChild out(fds[1]);
        child(out);
        _exit(0);
    }
    close(fds[1]);

    std::string buffer;
    crashrun_detail::read(fds[0], buffer, true);
    run.ready = buffer.compare(0, 2, "O\n") == 0;
    if (run.ready) {
        buffer.erase(0, 2);
        if (delayUs)
            usleep(useconds_t(*delayUs));
    }
    if (delayUs || !run.ready)
        kill(pid, SIGKILL);
    else
        crashrun_detail::read(fds[0], buffer, false);
    while (waitpid(pid, &run.status, 0) < 0 && errno == EINTR) {
    }
    crashrun_detail::read(fds[0], buffer, false);
    close(fds[0]);

    if (run.ready) {
        size_t start = 0;
        for (size_t end; (end = buffer.find('\n', start)) != std::string::npos; start = end + 1)
            run.lines.push_back(buffer.substr(start, end - start));
    }
    return run;
}

// A crash run: the child is killed after `delayUs` microseconds.
inline CrashRun runAndKill(const std::function<void(CrashChild&)>& child, int delayUs)
{
    return runChild(child, delayUs);
}

// A run to the child's own end (one whose disk fills ends when a step fails).
inline CrashRun runToEnd(const std::function<void(CrashChild&)>& child)
{
    return runChild(child, std::nullopt);
}

} // namespace zvtest
