/*
 * Answers a few of the game's Java calls with desktop actions. install puts lambdas in the bridge
 * that unpack the arguments and pass them to openUrl, share or copy, which report to the log, to
 * the player through the notice, or both. A link has to get through webPageFor before the browser
 * sees it, and a picture name through isBareName before it becomes part of a path. The game gets
 * the same return value whether or not the action worked.
 */
#include "apps/desktop/DesktopJavaSide.h"

#include "apps/desktop/DesktopNotice.h"
#include "apps/desktop/SharedPictures.h"
#include "apps/desktop/WebLinks.h"
#include "engine/java/JavaBridge.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "game/services/JavaCall.h"
#include "game/services/JavaEntryPoints.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <utility>

#ifndef APP_PACKAGE_ID
#define APP_PACKAGE_ID "com.quelm.colourblocks"
#endif

namespace desktop {

namespace {

constexpr const char* TAG = "desktop";
// JNI method descriptors: the argument types stand in parentheses and the return type follows, V
// for void and Z for boolean.
constexpr const char* ONE_TEXT_VOID = "(Ljava/lang/String;)V";
constexpr const char* ONE_TEXT_BOOL = "(Ljava/lang/String;)Z";
constexpr const char* NO_ARGS_TEXT = "()Ljava/lang/String;";
constexpr const char* FOUR_TEXTS_VOID = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

std::string textArg(const engine::JavaArgs& args, size_t index)
{
    // A missing argument and one that holds no string both give "", so a call with too few
    // arguments reads nothing past the end.
    const std::string* text = index < args.size() ? std::get_if<std::string>(&args[index]) : nullptr;
    return text ? *text : "";
}

// Outside text for a log line: control characters would break it or forge others.
std::string printable(std::string text)
{
    // iscntrl is undefined for most negative values, which a plain char can hold for the bytes of
    // UTF-8 text; hence the cast.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); }, '?');
    return text;
}

// A file name that stays in the writable folder.
bool isBareName(const std::string& name)
{
    // The length 3 keeps the NUL in the search set; without it the set would end at the backslash.
    // "a.png" passes, "b/a.png" and ".." do not.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

} // namespace

const char* const DesktopJavaSide::PACKAGE_ID = APP_PACKAGE_ID;

DesktopJavaSide::DesktopJavaSide(DesktopNotice& notice, std::string picturesFolder, UrlOpener openUrl)
    : m_notice(notice), m_picturesFolder(std::move(picturesFolder)), m_openUrl(std::move(openUrl))
{
}

void DesktopJavaSide::install()
{
    engine::JavaBridge& bridge = engine::JavaBridge::getInstance();
    bridge.install(JavaClass::PACKAGE_UTIL, "packageName", NO_ARGS_TEXT,
                   [](const engine::JavaArgs&) { return engine::JavaValue(std::string(PACKAGE_ID)); });
    bridge.install(JavaClass::COMMON, "openUrl", ONE_TEXT_VOID, [this](const engine::JavaArgs& args) {
        openUrl(textArg(args, 0));
        return engine::JavaValue();
    });
    // Only the fourth text is used: the name of the picture file, which share looks for in the
    // writable folder.
    bridge.install(JavaClass::SHARE, "systemShare", FOUR_TEXTS_VOID, [this](const engine::JavaArgs& args) {
        share(textArg(args, 3));
        return engine::JavaValue();
    });
    // The messaging app cannot be opened here (false, as the game expects then); the player
    // gets what to paste into it.
    bridge.install(JavaClass::SHARE, "followWecaht", ONE_TEXT_BOOL, [this](const engine::JavaArgs& args) {
        copy(textArg(args, 0), "the public account's name");
        return engine::JavaValue(false);
    });
    bridge.install(JavaClass::SHARE, "addQQGroup", ONE_TEXT_BOOL, [this](const engine::JavaArgs& args) {
        copy(textArg(args, 0), "the group number " + textArg(args, 0));
        return engine::JavaValue(false);
    });
}

void DesktopJavaSide::openUrl(const std::string& url)
{
    const std::string page = webPageFor(url);
    if (page.empty()) {
        ENGINE_LOG(TAG, "refused to open a link that is not a web or store page: %s", printable(url).c_str());
        return;
    }
    if (m_openUrl(page.c_str()) != 0)
        ENGINE_LOG(TAG, "the browser did not take %s: %s", page.c_str(), SDL_GetError());
}

void DesktopJavaSide::share(const std::string& imageFile)
{
    if (!isBareName(imageFile)) {
        ENGINE_LOG(TAG, "refused to share a picture outside the writable folder: %s", imageFile.c_str());
        return;
    }
    // Stands as the reason when there is no folder to try; keepPicture puts its own in its place
    // when it fails.
    std::string error = "no pictures folder (set XDG_PICTURES_DIR or HOME)";
    std::string kept;
    if (!m_picturesFolder.empty()) {
        const auto now = static_cast<std::time_t>(engine::Clock::getInstance().nowSeconds());
        kept =
            keepPicture(engine::FileSystem::getInstance().getWritablePath() + imageFile, m_picturesFolder, now, error);
    }
    // Returning here skips the success notification as well, so the game is told of a share only
    // when the picture was kept.
    if (kept.empty()) {
        ENGINE_LOG(TAG, "the shared picture was not kept: %s", error.c_str());
        m_notice.show("The picture could not be saved.");
        return;
    }
    // The folder and the name on lines of their own: a path has no spaces to wrap at.
    const size_t slash = kept.rfind('/') + 1;
    // slash is one past the last '/', so "/pics/Game/a.png" splits at 11 into "/pics/Game/" and
    // "a.png".
    m_notice.show("Picture saved in\n" + kept.substr(0, slash) + "\n" + kept.substr(slash));
    // As the app's Java part does once the share sheet is done: after the call, not inside it.
    engine::MainThreadQueue::getInstance().post(
        [] { Java_com_framework_common_Share_nativeShareSuccessNotification(nullptr, nullptr); });
}

void DesktopJavaSide::copy(const std::string& text, const std::string& what)
{
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        ENGINE_LOG(TAG, "cannot copy to the clipboard: %s", SDL_GetError());
        m_notice.show("Could not copy " + what + " to the clipboard.");
        return;
    }
    m_notice.show("Copied " + what + " to the clipboard.");
}

} // namespace desktop
