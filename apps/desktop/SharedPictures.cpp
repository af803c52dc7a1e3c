/*
 * Chooses the folder for shared pictures from the environment and copies a picture into it under a
 * name made from the time. Folder strings end in '/' here so that a file name can be appended
 * directly, and keepPicture expects that of its folder argument too.
 */
#include "apps/desktop/SharedPictures.h"

#include "engine/platform/FileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace desktop {

namespace {

// Same-second shares get "_2", "_3", ... up to this many; more in one second is no player.
constexpr int MAX_NAMES_A_SECOND = 100;

std::string absoluteFolder(const char* variable)
{
    const char* value = std::getenv(variable);
    // An empty value is refused here too, its first character being the terminator, so back()
    // below has a character to look at.
    if (!value || value[0] != '/')
        return "";
    std::string folder = value;
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string timeStamp(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return text;
}

} // namespace

std::string sharedPicturesFolder(const std::string& gameName)
{
    std::string pictures = absoluteFolder("XDG_PICTURES_DIR");
    if (pictures.empty()) {
        const std::string home = absoluteFolder("HOME");
        if (home.empty())
            return "";
        pictures = home + "Pictures/";
    }
    return pictures + gameName + "/";
}

std::string keepPicture(const std::string& source, const std::string& folder, std::time_t when, std::string& error)
{
    const engine::FileSystem& files = engine::FileSystem::getInstance();
    // Read before the folder is made, so an unreadable source leaves no new folder behind.
    const engine::Data picture = files.getDataFromFile(source);
    if (picture.isNull()) {
        error = "cannot read " + source;
        return "";
    }
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        error = "cannot make " + folder + ": " + failure.message();
        return "";
    }
    const std::string stamp = timeStamp(when);
    for (int n = 1; n <= MAX_NAMES_A_SECOND; ++n) {
        const std::string path = folder + stamp + (n == 1 ? "" : "_" + std::to_string(n)) + ".png";
        // A name that cannot be checked counts as taken. When the plain stamp is in use, n = 2
        // tries the stamp with "_2", and so on up to "_100".
        if (std::filesystem::exists(path, failure) || failure)
            continue;
        // A failed write ends the attempt instead of moving on to the next name.
        if (!files.writeFileAtomically(path, picture.getBytes(), picture.getSize(), &error))
            return "";
        return path;
    }
    error = "no free name for " + stamp + " in " + folder;
    return "";
}

} // namespace desktop
