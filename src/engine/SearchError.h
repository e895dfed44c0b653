#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Why a search went wrong: the message as the user reads it and, where the system gave
// one, its error number (EPIPE: the reader of the results went away). Thrown when the
// search cannot go on at all; kept in the result when it ran but its results file is
// not whole.
class SearchError : public std::runtime_error {
public:
    explicit SearchError(const std::string& message, int errorNumber = 0)
        : std::runtime_error(message),
          errorNumber_(errorNumber) {}

    int errorNumber() const { return errorNumber_; }

private:
    int errorNumber_;
};

} // namespace engine
