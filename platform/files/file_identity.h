// Whether two names are one file, so that an output never replaces an input.
#pragma once
#include <initializer_list>
#include <string_view>

// Stops with access denied at the create of `dosPath` when it names the
// same regular file as one of `others` (by device and inode; where neither
// is there yet, by directory and name in any case). Empty names in
// `others` are passed over; a device is never the same file as another.
void RefuseCreateOverFiles(std::string_view dosPath, std::initializer_list<std::string_view> others);

// True when the two names are one regular file, or one name not there yet
// (RefuseCreateOverFiles' test). Never fails.
bool NameSameFile(std::string_view dosPath, std::string_view otherPath);
