// Runs a check as an unprivileged user, for tests of unreadable places: root reads every file, and CI runs as
// root. As root the check runs in a forked child that has dropped to the "nobody" user; otherwise it runs here.
#pragma once

#include <functional>
#include <string>

// The check's result, or false with `failure` set when the child could not be run or crashed.
bool runUnprivileged(const std::function<bool()>& check, std::string& failure);

// Makes `path` and its parent folders up to `/` traversable for others, so the unprivileged child reaches it.
void openForOthers(const std::string& path);
