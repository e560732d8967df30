/*
 * Turns the argument list into a CommandLine in one pass from left to right, and holds the help
 * text. Each option is matched by its exact text, and those with a value take the following
 * argument. The first problem ends the pass: error gets a message and the caller gets nullopt,
 * never a half-filled result. Options that were not given keep their defaults or stay empty, so
 * the caller can tell "not given" from a given value.
 */
#include "engine/app/command_line.h"

#include <charconv>
#include <cmath>

namespace vorgo {

namespace {

// Succeeds only when the number fills the whole string, which is why the end pointer is compared
// too: "12" passes, while "12x", " 12", "+12" and an empty string fail. A number too large for T
// fails through r.ec. from_chars ignores the locale, so a decimal point is read the same
// everywhere.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

} // namespace

std::string usageText() {
    return "usage: vorgo [options]\n"
           "  --headless            no window and no audio device\n"
           "  --data-dir DIR        where the stored settings live (default $XDG_DATA_HOME/vorgo)\n"
           "  --content DIR         the content folder (default: the game's own)\n"
           "  --scene NAME|INDEX    the start scene (default index 0, the main menu)\n"
           "  --frames N            quit after N frames\n"
           "  --dt S                fixed frame time in seconds (headless default 1/60)\n"
           "  --seed N              random seed (headless default 1; windowed: the clock)\n"
           "  --input FILE          a JSON list of scripted input events by frame\n"
           "  --print-store         print the stored settings at exit as sorted key=value lines\n"
           "  --print SELECTOR:WHAT print SELECTOR:WHAT at exit (repeatable); WHAT is position,\n"
           "                        rotation, forward, active or Component.field\n"
           "  --no-ads              no adverts\n"
           "  --debug-keys          keys that wipe progress (L, B) work\n"
           "  --window WxH          window size (default 1280x720)\n"
           "  --fullscreen          start in full screen (F11 toggles)\n"
           "  --touch               the on-screen touch controls (joystick, look panel) instead\n"
           "                        of keyboard and mouse; the mouse stands in for a finger\n"
           "  --screenshot FILE     save a PNG of the last frame when --frames ends\n"
           "  --shot N:FILE         save a PNG of frame N, the one that --frames N ends on\n"
           "                        (repeatable: several pictures from one run)\n"
           "  --help                this text\n"
           "Selectors: a path of names (UI/Menu/NewGame), tag:TAG, name:NAME, with:Component.\n";
}

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i on to the option's value, so the loop does not read that value as an option. The
        // next argument is taken whatever it looks like: in "--scene --touch" the scene becomes
        // "--touch". At the end of the list it sets error and returns null, and the caller must
        // then give up.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        // Plain switches take no value. Even --help does not stop the pass, so a bad option after
        // it still makes the whole parse fail.
        if (a == "--headless") cl.headless = true;
        else if (a == "--print-store") cl.printStore = true;
        else if (a == "--no-ads") cl.noAds = true;
        else if (a == "--debug-keys") cl.debugKeys = true;
        else if (a == "--fullscreen") cl.fullscreen = true;
        else if (a == "--touch") cl.touch = true;
        else if (a == "--help" || a == "-h") cl.help = true;
        else if (a == "--data-dir") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            cl.dataDir = *v;
        } else if (a == "--content") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            cl.contentDir = *v;
        } else if (a == "--scene") {
            auto v = value("a scene name or index");
            if (!v) return std::nullopt;
            cl.scene = *v;
        } else if (a == "--frames") {
            auto v = value("a number of frames");
            if (!v) return std::nullopt;
            long n = 0;
            // Zero is accepted here, unlike in --shot, where frames count from 1.
            if (!parseNumber(*v, n) || n < 0) {
                error = "--frames needs a whole number of frames, 0 or more, not '" + *v + "'";
                return std::nullopt;
            }
            cl.frames = n;
        } else if (a == "--dt") {
            auto v = value("a frame time in seconds");
            if (!v) return std::nullopt;
            float dt = 0;
            // from_chars also reads "nan" and "inf". The isfinite test is needed for NaN, since
            // both range comparisons are false for it and would let it through.
            if (!parseNumber(*v, dt) || !std::isfinite(dt) || dt <= 0 || dt > 1) {
                error = "--dt needs a frame time in seconds above 0 and at most 1, not '" + *v + "'";
                return std::nullopt;
            }
            cl.dt = dt;
        } else if (a == "--seed") {
            auto v = value("a number");
            if (!v) return std::nullopt;
            unsigned long long s = 0;
            // For an unsigned type from_chars takes no minus sign, so "-1" is an error and does
            // not wrap round to a huge seed.
            if (!parseNumber(*v, s)) {
                error = "--seed needs a whole number, not '" + *v + "'";
                return std::nullopt;
            }
            cl.seed = s;
        } else if (a == "--input") {
            auto v = value("a script file");
            if (!v) return std::nullopt;
            cl.inputFile = *v;
        } else if (a == "--print") {
            auto v = value("SELECTOR:WHAT");
            if (!v) return std::nullopt;
            // Repeats add up in the order given, as with --shot; for the options with a single
            // value the last one wins.
            cl.prints.push_back(*v);
        } else if (a == "--screenshot") {
            auto v = value("a PNG file");
            if (!v) return std::nullopt;
            cl.screenshot = *v;
        } else if (a == "--shot") {
            auto v = value("N:FILE");
            if (!v) return std::nullopt;
            size_t colon = v->find(':');
            long n = 0;
            // The first colon splits the value: "600:garage.png" has it at index 3, giving frame
            // 600 and file "garage.png". Later colons belong to the file name. The last test
            // refuses "600:", which names no file.
            if (colon == std::string::npos || !parseNumber(v->substr(0, colon), n) || n < 1 || colon + 1 == v->size()) {
                error = "--shot needs a frame number from 1 and a PNG file, such as 600:garage.png, not '" + *v + "'";
                return std::nullopt;
            }
            cl.shots.emplace_back(n, v->substr(colon + 1));
        } else if (a == "--window") {
            auto v = value("a size WxH");
            if (!v) return std::nullopt;
            size_t x = v->find('x');
            int w = 0, h = 0;
            // For "1280x720" the x is at index 4, so the parts are "1280" and "720". The npos test
            // must come first, because substr with npos as its length would take the whole string.
            // A second x, as in "1280x720x2", fails in parseNumber.
            if (x == std::string::npos || !parseNumber(v->substr(0, x), w) || !parseNumber(v->substr(x + 1), h) ||
                w < 160 || h < 120 || w > 16384 || h > 16384) {
                error = "--window needs a size like 1280x720, not '" + *v + "'";
                return std::nullopt;
            }
            cl.window = std::make_pair(w, h);
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    return cl;
}

} // namespace vorgo
