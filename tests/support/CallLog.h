#pragma once

#include <cstdio>
#include <string>
#include <vector>

// One ordered journal of the calls several fakes receive, as readable lines. With `echo`
// each line also goes to stderr, so a test can read the calls a dying process made.
struct CallLog {
    std::vector<std::string> lines;
    bool echo = false;

    void add(std::string line) {
        if (echo)
            std::fprintf(stderr, "call: %s\n", line.c_str());
        lines.push_back(std::move(line));
    }
};
