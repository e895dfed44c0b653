#pragma once

#include <functional>
#include <optional>

// Runs `body` in a child process as the ordinary user "nobody", so that file
// permissions hold for a test run as root as they hold for anyone else. What the body
// reaches must be open to that user. Returns what `body` returned (0 to 125), or
// nothing when there is no such user or the child could not become it or did not end
// by itself.
std::optional<int> RunAsNobody(const std::function<int()>& body);
