// `ScanLocations`: the folders a scan starts from — application folders, the system's and the user's plug-in
// folders, browser profiles and, for the whole Mac, shared and developer locations. Any thread.
#pragma once

#include <string>
#include <vector>

namespace ScanLocations {

// Application roots, then `pluginRoots(home)`, then (whole Mac) the shared and developer locations, then
// `additional` in its order. Nothing is tested for existence and nothing is de-duplicated: the walk skips
// missing roots and records an entry reached twice only once. `system` is where the system's own folders are:
// "/" for the running system, a volume's folder for a mounted one.
std::vector<std::string> roots(bool wholeMac, const std::string& home, const std::vector<std::string>& additional,
                               const std::string& system = "/");

// The 14 plug-in folders below the system's /Library and then below the home folder's Library, followed by the
// extension folders of the browser profiles found in the home folder (in the order the directory lists them).
std::vector<std::string> pluginRoots(const std::string& home, const std::string& system = "/");

// The roots of the Mac system mounted at `volume` (a volume, a backup, an image): its system locations and,
// for every user folder in its "Users" folder but "Shared" (in name order), that user's, each once; then
// `additional`.
std::vector<std::string> volumeRoots(const std::string& volume, bool wholeMac,
                                     const std::vector<std::string>& additional);

// $HOME when set and not empty, else the home folder of the user's password entry; empty when neither exists.
std::string currentHome();

} // namespace ScanLocations
