#pragma once

#include <functional>
#include <optional>

// Runs `body` in a child process as the ordinary user "nobody", so that file
// permissions hold for a test run as root as they hold for anyone else. What the body
// reaches must be open to that user. Returns what `body` returned (0 to 124), or
// nothing when there is no such user or the child could not become it or did not end
// by itself. Throws when the body threw: the child never goes on with the rest of the
// test program as "nobody", and a verdict it reached by throwing never counts.
std::optional<int> RunAsNobody(const std::function<int()>& body);
