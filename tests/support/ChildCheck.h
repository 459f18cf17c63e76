#pragma once
// Checks that must run in a process of their own: without root's power to write anywhere, with a
// limit on file sizes, with a signal handled differently.

#include <functional>
#include <string>

namespace testsupport {

// Runs `check` in a forked child of this test process and returns what it reported: empty when it
// returned empty (every check held), else its description of the first failure. The child sees a
// copy of the test's memory (its Runtime, its files) and changes none of the parent's.
std::string RunInChild(const std::function<std::string()>& check);

// For RunInChild: gives up root (becomes "nobody"), so that folder permissions hold. Empty on
// success, else why not.
std::string DropRoot();

// For RunInChild: no file may grow beyond `bytes` (writes beyond fail with "File too large", as on
// a full disk).
std::string LimitFileSize(long bytes);

}  // namespace testsupport
