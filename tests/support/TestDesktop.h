#pragma once

#include <string>
#include <vector>

// A test's desktop arranged as a user arranges it, with the xrandr and xrdb tools.
namespace TestDesktop {

// Runs `xrandr` with `arguments` on the display; true when it succeeded.
bool Xrandr(const std::string& displayName, const std::vector<std::string>& arguments);

// A second monitor of 800x600 beside the primary: `where` is "--right-of", "--left-of",
// "--above" or "--below".
bool AddSecondMonitor(const std::string& displayName, const std::string& where);

// Merges X resources (lines such as "Xft.dpi: 192") into the display's resource database.
bool MergeResources(const std::string& displayName, const std::string& lines);

} // namespace TestDesktop
