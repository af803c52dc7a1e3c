// The whole sample pack played from a new install, as the playthrough test plays it, as fast as
// the machine goes: each part of the road between the application's restarts in a process of
// its own on one save folder. Prints the frames per second of director time, the median and the
// 95th-percentile frame, and the peak resident memory of the parts. Needs the pack: RES_ROOT
// names the built resource tree.
#include "engine/platform/Log.h"
#include "tests/game/play/Playthrough.h"
#include "tests/support/Play.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double MEDIAN_TARGET_MS = 2.0;

// A part of the road in this process; its frame times written to out. Exit status 0 when it
// was played to its end.
int playPart(int index, const std::string& resources, const std::string& save, int out)
{
    std::vector<double> times;
    play::frameTimes() = &times;
    play::Playthrough player;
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

int main()
{
    const char* root = std::getenv("RES_ROOT");
    if (!root || !std::filesystem::exists(std::string(root) + "/csv/Stage01.csv")) {
        std::fprintf(stderr, "set RES_ROOT to the built content pack (build/res)\n");
        return 1;
    }
    const std::string save = (std::filesystem::temp_directory_path() / "bench_playthrough").string() + "/";
    engine::setLogEnabled(false);
    std::vector<double> times;
    const size_t parts = play::roads().size();
    for (size_t i = 0; i < parts; ++i) {
        if (!runPart(static_cast<int>(i), root, save, times)) {
            std::fprintf(stderr, "part %zu of the road did not play to its end\n", i + 1);
            return 1;
        }
    }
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
    return median < MEDIAN_TARGET_MS ? 0 : 2;
}
