#pragma once

#include "QuestionDatabaseError.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// File permissions as an ordinary user meets them. Root writes through any permission, so when
// the tests run as root the checked code runs in a child process as the user "nobody", and a
// path is made writable or not for that user by its owner.
namespace WithoutRootPower {

constexpr uid_t Nobody = 65534;

inline bool asRoot() {
    return geteuid() == 0;
}

// Makes `path` (a file or a folder) readable, and writable or not, for the user who runs the
// checked code.
inline void setWritable(const QString& path, bool writable) {
    const QByteArray name = QFile::encodeName(path);
    const bool folder = QFileInfo(path).isDir();
    if (asRoot()) {
        if (chown(name.constData(), writable ? Nobody : 0, writable ? Nobody : 0) != 0)
            throw std::runtime_error("chown failed");
        chmod(name.constData(), folder ? 0755 : 0644);
    } else {
        const mode_t readable = folder ? 0555 : 0444;
        chmod(name.constData(), writable ? (readable | S_IWUSR) : readable);
    }
}

// Runs body as that user and returns the message of the QuestionDatabaseError it raised, or
// "" when it raised none.
inline std::string errorRaised(const std::function<void()>& body) {
    const auto run = [&]() -> std::string {
        try {
            body();
        } catch (const QuestionDatabaseError& error) {
            return error.what();
        } catch (const std::exception& other) {
            return std::string("unexpected exception: ") + other.what();
        }
        return {};
    };
    if (!asRoot())
        return run();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        std::string message = "could not become nobody";
        if (setgroups(0, nullptr) == 0 && setgid(Nobody) == 0 && setuid(Nobody) == 0)
            message = run();
        const ssize_t written = write(pipeEnds[1], message.data(), message.size());
        _exit(written == static_cast<ssize_t>(message.size()) ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string message;
    char buffer[512];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed: " + message;
    return message;
}

} // namespace WithoutRootPower
