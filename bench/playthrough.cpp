// The whole sample pack played from a new install, as the playthrough test plays it, as fast as
// the machine goes: each part of the road between the application's restarts in a process of
// its own on one save folder. Prints the frames per second of director time, the median and the
// 95th-percentile frame, the peak resident memory of the parts, and the frames over 16.7 ms
// outside loading screens with the worst of them. Needs the pack: RES_ROOT names the built
// resource tree.
//
//     bench_playthrough [--busy-disk]   (--busy-disk: a writer fills and syncs a file beside the
//                                        saves all along, as another app busy on the disk)
#include "tests/game/play/Playthrough.h"
#include "engine/platform/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TransitionFade.h"
#include "game/stage/Stage.h"
#include "tests/support/Play.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr double MEDIAN_TARGET_MS = 2.0;
constexpr double SLOW_FRAME_SECONDS = 1.0 / 60;

// --- slow frames -----------------------------------------------------------------------------------
// A frame over 16.7 ms outside loading screens, and where the road stood.
struct SlowFrame {
    double seconds;
    int part;
    long index;  // frame of its part
    long writes; // write calls of the game's thread during it (the saves)
    char where[120];
};

// Filled by the part's process, read by the main one: lives in memory the two share.
struct FrameReport {
    static constexpr int KEPT = 48;
    long slow = 0;        // over 16.7 ms outside loading screens
    long slowLoading = 0; // over 16.7 ms with a loading screen up
    long slowWriting = 0; // of the slow ones outside loading screens, those that wrote
    long writing = 0;     // frames outside loading screens that wrote
    double worstWriting = 0;
    int kept = 0;
    SlowFrame frames[KEPT]; // the slowest of them
};

FrameReport& frameReport()
{
    static auto* report = [] {
        void* shared = mmap(nullptr, sizeof(FrameReport), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED) {
            std::perror("mmap");
            std::exit(1);
        }
        return new (shared) FrameReport();
    }();
    return *report;
}

const char* momentName(play::Moment moment)
{
    static const char* const names[] = {"notice",       "opening",        "title", "map",          "story page",
                                        "shop",         "entered",        "stage", "tutorial",     "won",
                                        "end of story", "fork choice",    "book",  "book picture", "settings",
                                        "rating",       "to be continued"};
    const auto i = static_cast<size_t>(moment);
    return i < sizeof names / sizeof *names ? names[i] : "?";
}

// Write calls of the calling thread so far.
long threadWrites()
{
    std::ifstream io("/proc/thread-self/io");
    std::string key;
    long value = 0;
    while (io >> key >> value) {
        if (key == "syscw:")
            return value;
    }
    return 0;
}

// The named layers under node, each with those under it: "SelectLayer>(SelectBTsUI, StoryUI)".
std::string layersUnder(engine::Node* node)
{
    std::vector<std::string> layers;
    for (engine::Node* child : node->getChildren()) {
        if (!dynamic_cast<engine::Layer*>(child))
            continue;
        std::string name = child->getName();
        if (auto* stage = dynamic_cast<Stage*>(child))
            name = "stage " + std::to_string(stage->getCfg().Sid);
        const std::string under = layersUnder(child);
        if (name.empty())
            name = under;
        else if (!under.empty())
            name += ">" + (under.find(", ") == std::string::npos ? under : "(" + under + ")");
        if (!name.empty())
            layers.push_back(name);
    }
    std::string joined;
    for (const std::string& layer : layers)
        joined += (joined.empty() ? "" : ", ") + layer;
    return joined;
}

// The layers of the running scene, or of the one it fades into.
std::string screenNow()
{
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    std::string screen;
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(running)) {
        screen = "fade to ";
        running = fade->getInScene();
    }
    const std::string layers = running ? layersUnder(running) : std::string();
    return screen + (layers.empty() ? "?" : layers);
}

// Watches every frame of the part: whether a loading screen was up when it began or ended, its
// time, and for a slow one outside them where the road stood.
void watchFrames(play::Playthrough& player, int part)
{
    struct Watch {
        std::string moment = "start";
        long frames = 0;
        long momentFrame = 0;
        long writes = 0;
        bool loading = false;
    };
    static Watch watch;
    watch.writes = threadWrites();
    player.observer = [](play::Moment moment, int sid) {
        watch.moment = std::string(momentName(moment)) + (sid ? " " + std::to_string(sid) : "");
        watch.momentFrame = watch.frames;
    };
    play::frameObserver() = [part](double seconds) {
        // A loading screen's frames run from the one that opens it to the one that leaves it.
        const bool wasLoading = watch.loading;
        watch.loading = play::loading() != nullptr;
        const bool inLoading = wasLoading || watch.loading;
        const long writes = threadWrites();
        const long wrote = writes - watch.writes;
        watch.writes = writes;
        const long index = watch.frames++;
        FrameReport& report = frameReport();
        if (inLoading) {
            report.slowLoading += seconds > SLOW_FRAME_SECONDS;
            return;
        }
        if (wrote > 0) {
            ++report.writing;
            report.worstWriting = std::max(report.worstWriting, seconds);
        }
        if (seconds <= SLOW_FRAME_SECONDS)
            return;
        ++report.slow;
        if (wrote > 0)
            ++report.slowWriting;
        SlowFrame* slot = report.kept < FrameReport::KEPT ? &report.frames[report.kept++] : nullptr;
        if (!slot) {
            slot = std::min_element(report.frames, report.frames + report.kept,
                                    [](const SlowFrame& a, const SlowFrame& b) { return a.seconds < b.seconds; });
            if (slot->seconds >= seconds)
                return;
        }
        const std::string where =
            watch.moment + " +" + std::to_string(index - watch.momentFrame) + " frames, " + screenNow();
        *slot = SlowFrame{seconds, part + 1, index, wrote, {}};
        std::snprintf(slot->where, sizeof slot->where, "%s", where.c_str());
    };
}

void printFrameReport(const FrameReport& report)
{
    std::vector<SlowFrame> worst(report.frames, report.frames + report.kept);
    std::sort(worst.begin(), worst.end(), [](const SlowFrame& a, const SlowFrame& b) { return a.seconds > b.seconds; });
    std::printf("frames over %.1f ms outside loading screens: %ld (%ld of them writing on the game's thread), worst "
                "%.3f ms; inside loading screens: %ld\n",
                SLOW_FRAME_SECONDS * 1000, report.slow, report.slowWriting,
                worst.empty() ? 0.0 : worst[0].seconds * 1000, report.slowLoading);
    std::printf("frames outside loading screens writing on the game's thread: %ld, the slowest %.3f ms\n",
                report.writing, report.worstWriting * 1000);
    for (const SlowFrame& slow : worst) {
        std::printf("  %7.3f ms  part %d frame %6ld  %3ld writes  %s\n", slow.seconds * 1000, slow.part, slow.index,
                    slow.writes, slow.where);
    }
}

// --- a busy disk ------------------------------------------------------------------------------------
// A process that rewrites a 64 MB file beside the saves 4 MB at a time, syncing each, until
// stopped; its pid.
pid_t startDiskWriter(const std::string& folder)
{
    std::fflush(nullptr);
    const pid_t writer = fork();
    if (writer != 0)
        return writer;
    const std::string path = folder + "bench_playthrough_busy_disk." + std::to_string(getppid());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        _exit(1);
    std::vector<char> chunk(4 << 20, 'x');
    for (off_t at = 0;; at = (at + static_cast<off_t>(chunk.size())) % (64 << 20)) {
        if (pwrite(fd, chunk.data(), chunk.size(), at) < 0 || fsync(fd) != 0)
            _exit(1);
    }
}

void stopDiskWriter(pid_t writer, const std::string& folder)
{
    if (writer <= 0)
        return;
    kill(writer, SIGTERM);
    waitpid(writer, nullptr, 0);
    std::filesystem::remove(folder + "bench_playthrough_busy_disk." + std::to_string(getpid()));
}

// A part of the road in this process; its frame times written to out. Exit status 0 when it
// was played to its end.
int playPart(int index, const std::string& resources, const std::string& save, int out)
{
    std::vector<double> times;
    play::frameTimes() = &times;
    play::Playthrough player;
    watchFrames(player, index);
    const double start = play::Playthrough::FIRST_START + index * play::Playthrough::DAY;
    bool played = player.launch(resources, save, start, index == 0) && player.wayIn();
    for (const play::Step& step : played ? play::roads().at(index) : std::vector<play::Step>()) {
        if (!player.step(step)) {
            played = false;
            break;
        }
    }
    player.leave();
    const auto* bytes = reinterpret_cast<const char*>(times.data());
    for (size_t left = times.size() * sizeof(double); left > 0;) {
        const ssize_t written = write(out, bytes, left);
        if (written <= 0)
            return 1;
        bytes += written;
        left -= static_cast<size_t>(written);
    }
    return played ? 0 : 1;
}

// The part played by a child process; its frame times, or nothing when it failed.
bool runPart(int index, const std::string& resources, const std::string& save, std::vector<double>& times)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        close(pipeEnds[0]);
        const int status = playPart(index, resources, save, pipeEnds[1]);
        close(pipeEnds[1]);
        // The game's singletons are left as they are: their teardown is not what is measured.
        _exit(status);
    }
    close(pipeEnds[1]);
    std::vector<char> bytes;
    char buffer[1 << 16];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    close(pipeEnds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    const auto* values = reinterpret_cast<const double*>(bytes.data());
    times.insert(times.end(), values, values + bytes.size() / sizeof(double));
    return true;
}

double percentile(std::vector<double> sorted, double p)
{
    std::sort(sorted.begin(), sorted.end());
    return sorted[static_cast<size_t>(p * static_cast<double>(sorted.size() - 1))];
}

} // namespace

int main(int argc, char** argv)
{
    const bool busyDisk = argc > 1 && std::strcmp(argv[1], "--busy-disk") == 0;
    const char* root = std::getenv("RES_ROOT");
    if (!root || !std::filesystem::exists(std::string(root) + "/csv/Stage01.csv")) {
        std::fprintf(stderr, "set RES_ROOT to the built content pack (build/res)\n");
        return 1;
    }
    const std::string save = (std::filesystem::temp_directory_path() / "bench_playthrough").string() + "/";
    engine::setLogEnabled(false);
    frameReport();
    const std::string diskFolder = std::filesystem::temp_directory_path().string() + "/";
    const pid_t writer = busyDisk ? startDiskWriter(diskFolder) : 0;
    std::vector<double> times;
    const size_t parts = play::roads().size();
    for (size_t i = 0; i < parts; ++i) {
        if (!runPart(static_cast<int>(i), root, save, times)) {
            std::fprintf(stderr, "part %zu of the road did not play to its end\n", i + 1);
            stopDiskWriter(writer, diskFolder);
            return 1;
        }
    }
    stopDiskWriter(writer, diskFolder);
    std::filesystem::remove_all(save);
    if (times.empty())
        return 1;
    double total = 0;
    for (double t : times)
        total += t;
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const double median = percentile(times, 0.5) * 1000;
    std::printf("playthrough: %zu frames in %zu parts, %.0f frames/s of director time\n", times.size(), parts,
                static_cast<double>(times.size()) / total);
    std::printf("frame: median %.3f ms, p95 %.3f ms, max %.3f ms (target: median under %.1f ms)\n", median,
                percentile(times, 0.95) * 1000, percentile(times, 1.0) * 1000, MEDIAN_TARGET_MS);
    std::printf("peak memory of a part: %.1f MB (target: under 80 MB)\n", static_cast<double>(usage.ru_maxrss) / 1024);
    std::printf("disk: %s\n", busyDisk ? "busy (a writer syncing 4 MB at a time beside it)" : "quiet");
    printFrameReport(frameReport());
    return median < MEDIAN_TARGET_MS ? 0 : 2;
}
