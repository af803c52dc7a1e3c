#pragma once

#include <ctime>
#include <string>

namespace desktop {

// Where the desktop keeps the pictures the game shares: a folder named gameName in the user's
// pictures folder, which is XDG_PICTURES_DIR, else ~/Pictures. Either must be an absolute
// path to count; "" when neither is known.
std::string sharedPicturesFolder(const std::string& gameName);

// Copies the picture file source into folder (made when missing) under a name of the local
// date and time of when, with a number added when that name is taken. The new file's path, or
// "" with error set when it cannot be kept. Nothing of the name comes from the game.
std::string keepPicture(const std::string& source, const std::string& folder, std::time_t when, std::string& error);

} // namespace desktop
