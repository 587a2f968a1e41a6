#pragma once

#include <stdexcept>
#include <string>

// The question database cannot be opened, read or written. what() names the file and the
// fault in words a presenter can act on.
class QuestionDatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
