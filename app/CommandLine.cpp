/*
 * Turns the argument list into one CommandLine value, or into a message about the argument or
 * combination that was refused. ParseCommandLine picks the command from the first argument, then
 * walks the rest with a single index; the helpers that read a value take that index by reference
 * and move it onto the value, so the loop's own step lands on the next option. Errors travel as
 * strings, where empty means success, and the first non-empty one ends the parse. Single values
 * are checked as they are read, rules between options only after the loop, so those do not depend
 * on the order of options.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "engine/base/Portable.h"

// The defaults told here are set elsewhere and have to be kept in step by hand: the 2 s of
// --ads-ready-delay in PlayOptions, the 600 headless frames in RunHeadless and the 1/60 s frame in
// kFixedFrameTime. The result is a string literal, so the caller does not free it.
const char* Usage() {
    return "usage:\n"
           "  tapquest [play] [--scene NAME] [--data DIR] [--save-dir DIR] [--language LANG]\n"
           "                  [--headless] [--input FILE] [--frames N] [--dump-state FILE] [--clock UTC]\n"
           "                  [--dump-at F1,F2,...] [--screenshot FILE --frames N] [--record FILE]\n"
           "                  [--ads-outcome OUTCOME] [--ads-ready-delay S]\n"
           "                  [--trace commands,bus,sounds,events] [--frame-stats] [--watch[=start]]\n"
           "  tapquest save inspect [FILE] | save check [FILE] | save write [FILE]   [--save-dir DIR]\n"
           "  tapquest check [--data DIR] [SCENE...]\n"
           "  tapquest solve [--data DIR] [--max-seconds S] [--max-states N] [--max-depth N] [--grid U]\n"
           "                 [--jobs N] [--out DIR] [--trace] [SCENE...]\n"
           "  tapquest --help\n"
           "\n"
           "  --headless        run without a window, with a fixed frame time of 1/60 s, printing the log\n"
           "  --input FILE      pointer and key events to feed, by frame (JSON; see docs/scene-format.md)\n"
           "  --frames N        frames to run (headless default 600); a quit in the game ends the run sooner\n"
           "  --dump-state FILE write every scene object and the stored preferences as JSON at the end\n"
           "  --dump-at F1,...  also write the dump after each of these frames, beside FILE with the frame\n"
           "                    before its extension (--dump-state game.json: game.120.json)\n"
           "  --record FILE     window: write the session's taps, drags and Escape as an input script that\n"
           "                    --headless --input replays (runs at a fixed 1/60 s frame time)\n"
           "  --clock UTC       the device clock's start, e.g. 2026-01-01T12:00:00Z (headless runs)\n"
           "  --screenshot FILE render N frames off-screen and write the last one as PNG\n"
           "  --ads-outcome OUTCOME  how the built-in advertisement ends by itself: finished (played to\n"
           "                    the end, the default), skipped (at the first moment it can be), failed\n"
           "  --ads-ready-delay S    seconds of game time until an advertisement is ready (default 2)\n"
           "  --trace LIST      log what the content does, any of (separated by commas): commands (each\n"
           "                    cutscene step as it starts and as its wait ends), bus (each message bus\n"
           "                    publication), sounds (each sound's start, stop and loop change), events\n"
           "                    (each designer event fired, with its calls); docs/level-design.md\n"
           "  --frame-stats     headless: after the run, print the frame count, the median, mean, 99th percentile\n"
           "                    and maximum frame time on the real clock, and the frame and scene of the maximum\n"
           "  --watch           reload the level within a second when one of its scene, template, item,\n"
           "                    sprite, material or animator files changes, the player where it stands with\n"
           "                    its items and story events; a file that does not load leaves the level as it\n"
           "                    was and shows why at the top of the window (a tap hides it); --watch=start\n"
           "                    puts the player at the level's start point; docs/level-design.md\n"
           "  --data DIR        the content folder (default: data/ beside the executable or the source tree)\n"
           "  --save-dir DIR    the folder of saves and preferences (or $TAPQUEST_SAVE_DIR)\n"
           "  check             load every scene (or the named ones) without playing and report mistakes;\n"
           "                    exit status 1 when there is an error (docs/level-design.md)\n";
}

namespace {
// Accepts a whole number of 0 or more that fills the text from end to end. from_chars takes no
// leading space or plus sign and reports overflow through ec, and the test of ptr refuses trailing
// text: "12" gives 12, while "12x", "", "+3" and "-3" are refused. With "-3" out is already
// written when the sign is tested, so out counts only when the result is true.
bool ParseCount(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}
// The range is 0 to 3600 with both ends allowed. Both comparisons must hold, so a not-a-number
// value would be refused as well.
bool ParseSeconds(const std::string& text, double& out) {
    return engine::ParseDouble(text.data(), text.data() + text.size(), out) && out >= 0 && out <= 3600;
}
bool ParsePositive(const std::string& text, double& out) {
    return engine::ParseDouble(text.data(), text.data() + text.size(), out) && out > 0;
}

// The value after the option at arguments[i], into `out`; moves i past it.
std::string TakeValue(const std::vector<std::string>& arguments, std::size_t& i, std::string& out) {
    const std::string& option = arguments[i];
    if (i + 1 >= arguments.size()) return option + " needs a value";
    // The index is left on the value; the loop in ParseCommandLine makes the last step. For
    // --scene a --headless, i goes from 0 to 1 here and to 2 in the loop. The value is taken as it
    // comes, even when it begins with a dash.
    out = arguments[++i];
    if (out.empty()) return option + " needs a value";
    return {};
}

// Calls `item` on each part of a list separated by commas, until one gives an error.
template <class Item>
std::string ForEachListed(const std::string& list, Item item) {
    std::string error;
    // The bound is <= so that an empty last part is seen too: for "a," the second pass starts at
    // 2, the size of the list, and hands item an empty string, which both users refuse. For "a,b"
    // the parts start at 0 and 2, and the next start of 4 ends the loop.
    for (std::size_t start = 0; error.empty() && start <= list.size();) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        error = item(list.substr(start, comma - start));
        start = comma + 1;
    }
    return error;
}

std::string ParseTraceList(const std::string& list, engine::TraceSettings& trace) {
    return ForEachListed(list, [&](const std::string& channel) {
        // Each name selects one switch in trace. Switches are only turned on here, so a repeated
        // name changes nothing and several --trace options add up.
        bool* on = channel == "commands" ? &trace.commands
                   : channel == "bus"    ? &trace.bus
                   : channel == "sounds" ? &trace.sounds
                   : channel == "events" ? &trace.events
                                         : nullptr;
        if (!on) return "--trace takes commands, bus, sounds and events separated by commas, got '" + list + "'";
        *on = true;
        return std::string();
    });
}

std::string ParseFrameList(const std::string& list, std::vector<long long>& frames) {
    return ForEachListed(list, [&](const std::string& item) {
        long long at = 0;
        // Headless frames are counted from 1, so a dump at frame 0 would not come up.
        if (!ParseCount(item, at) || at < 1)
            return "--dump-at needs frame numbers of 1 or more separated by commas, got '" + list + "'";
        frames.push_back(at);
        return std::string();
    });
}

// One option of `play` at arguments[i]; moves i past a value.
std::string ParsePlayArgument(const std::vector<std::string>& arguments, std::size_t& i, PlayOptions& play) {
    const std::string& arg = arguments[i];
    if (arg == "--headless") {
        play.headless = true;
        return {};
    }
    if (arg == "--frame-stats") {
        play.frameStats = true;
        return {};
    }
    if (arg == "--watch" || arg == "--watch=start") {
        play.watch = true;
        // Both spellings come here and the last one given decides: --watch=start followed by
        // --watch sets this back to false.
        play.watchFromStart = arg == "--watch=start";
        return {};
    }
    // Options whose value is kept as it stands.
    std::string* text = arg == "--scene"        ? &play.scene
                        : arg == "--input"      ? &play.inputFile
                        : arg == "--dump-state" ? &play.dumpStateFile
                        : arg == "--clock"      ? &play.clock
                        : arg == "--screenshot" ? &play.screenshotFile
                        : arg == "--language"   ? &play.language
                        : arg == "--record"     ? &play.recordFile
                        : arg == "--ads-outcome" ? &play.adsOutcome
                                                 : nullptr;
    if (text) {
        std::string error = TakeValue(arguments, i, *text);
        // The value is stored before it is tested; a refused one goes no further, because an error
        // makes ParseCommandLine return no CommandLine. Comparing the pointers picks out
        // --ads-outcome.
        if (error.empty() && text == &play.adsOutcome && play.adsOutcome != "finished" &&
            play.adsOutcome != "skipped" && play.adsOutcome != "failed")
            error = "--ads-outcome needs finished, skipped or failed, got '" + play.adsOutcome + "'";
        return error;
    }
    // Tested before a value is read, so that a mistyped option at the end of the line is called
    // unknown rather than told that it needs a value.
    if (arg != "--trace" && arg != "--dump-at" && arg != "--ads-ready-delay" && arg != "--frames")
        return "unknown argument " + arg;
    std::string value;
    if (std::string error = TakeValue(arguments, i, value); !error.empty()) return error;
    if (arg == "--trace") return ParseTraceList(value, play.trace);
    if (arg == "--dump-at") return ParseFrameList(value, play.dumpAtFrames);
    if (arg == "--ads-ready-delay")
        return ParseSeconds(value, play.adsReadyDelay)
                   ? std::string()
                   : "--ads-ready-delay needs a number of seconds of 0 or more, got '" + value + "'";
    // --frames is what remains after the tests above. 0 is allowed and differs from the default of
    // -1, which stands for no number given: RunHeadless turns -1 into 600 but runs no frame for 0.
    return ParseCount(value, play.frames) ? std::string()
                                          : "--frames needs a whole number of 0 or more, got '" + value + "'";
}

// One option or scene name of `solve` at arguments[i]; moves i past a value.
std::string ParseSolveArgument(const std::vector<std::string>& arguments, std::size_t& i, SolveArguments& solve) {
    const std::string& arg = arguments[i];
    // Testing for empty first keeps arg[0] off an empty string. Names and options may be mixed: in
    // solve a --jobs 2 b the scenes are a and b.
    if (arg.empty() || arg[0] != '-') {
        solve.scenes.push_back(arg);
        return {};
    }
    if (arg == "--trace") {
        solve.trace = true;
        return {};
    }
    // --trace, handled above, is the one option without a value, so the value is read here once
    // for the rest.
    if (i + 1 >= arguments.size() || arguments[i + 1].empty()) return arg + " needs a value";
    const std::string& text = arguments[++i];
    if (arg == "--out") {
        solve.outFolder = text;
        return {};
    }
    if (arg == "--max-seconds" || arg == "--grid") {
        double& out = arg == "--grid" ? solve.grid : solve.maxSeconds;
        return ParsePositive(text, out) ? std::string() : arg + " needs a number greater than 0, got '" + text + "'";
    }
    if (arg == "--max-states" || arg == "--max-depth" || arg == "--jobs") {
        // ParseCount alone would let 0 through; the extra test makes one state, a depth of one and
        // one job the least that can be asked for.
        long long& out = arg == "--max-states" ? solve.maxStates : arg == "--jobs" ? solve.jobs : solve.maxDepth;
        return ParseCount(text, out) && out >= 1 ? std::string()
                                                 : arg + " needs a whole number of 1 or more, got '" + text + "'";
    }
    return "unknown option " + arg + " for solve";
}

// What the options of `save` and `play` allow together, once all are read.
std::string CheckSaveArguments(const std::vector<std::string>& saveArguments) {
    if (saveArguments.empty()) return "save needs one of inspect, check, write";
    const std::string& verb = saveArguments[0];
    if (verb != "inspect" && verb != "check" && verb != "write") return "unknown save command '" + verb + "'";
    // The verb is element 0 and the FILE element 1: save check a.json passes, save check a.json
    // b.json does not.
    if (saveArguments.size() > 2) return "save " + verb + " takes at most one FILE";
    return {};
}

// The first broken rule gives the message. --input a.json by itself is refused, with --headless it
// passes, and with --headless --record b.json it gets by the first rule and is refused by the
// second. An empty string or list reads as an option that was not given.
std::string CheckPlayOptions(const PlayOptions& play) {
    // A screenshot runs fixed frames off-screen, as repeatable as a headless run.
    if (!play.headless && play.recordFile.empty() && play.screenshotFile.empty() && !play.inputFile.empty())
        return "--input goes with --headless or --screenshot (or with --record, to record a scripted session)";
    if (play.headless && !play.recordFile.empty())
        return "--record records a window session; it does not go with --headless";
    if (!play.dumpAtFrames.empty() && play.dumpStateFile.empty()) return "--dump-at needs --dump-state FILE";
    if (play.frameStats && !play.headless) return "--frame-stats goes with --headless";
    if (!play.screenshotFile.empty() && play.headless) return "--screenshot and --headless do not go together";
    return {};
}
}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    std::size_t i = 0;
    // Help is recognised as the first argument only, and then the rest is not looked at.
    if (i < arguments.size() && (arguments[i] == "--help" || arguments[i] == "-h" || arguments[i] == "help")) {
        line.command = "help";
        return {line, {}};
    }
    // play is the default, and i moves only when a command word was there. With --headless as the
    // first argument, i stays at 0 and the loop reads it as an option of play.
    line.command = "play";
    if (i < arguments.size() &&
        (arguments[i] == "play" || arguments[i] == "save" || arguments[i] == "check" || arguments[i] == "solve"))
        line.command = arguments[i++];

    for (; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        std::string error;
        // The two folders are taken ahead of the command's own options, so each command accepts
        // them; they are kept in play whatever the command is.
        if (arg == "--data") {
            error = TakeValue(arguments, i, line.play.dataFolder);
        } else if (arg == "--save-dir") {
            error = TakeValue(arguments, i, line.play.saveFolder);
        } else if (line.command == "solve") {
            error = ParseSolveArgument(arguments, i, line.solve);
        } else if (line.command == "check") {
            if (!arg.empty() && arg[0] == '-') return {std::nullopt, "unknown option " + arg + " for check"};
            line.checkScenes.push_back(arg);
        } else if (line.command == "save") {
            if (!arg.empty() && arg[0] == '-') return {std::nullopt, "unknown option " + arg};
            line.saveArguments.push_back(arg);
        } else {
            error = ParsePlayArgument(arguments, i, line.play);
        }
        if (!error.empty()) return {std::nullopt, error};
    }
    std::string error;
    if (line.command == "save") error = CheckSaveArguments(line.saveArguments);
    if (line.command == "play") error = CheckPlayOptions(line.play);
    // A CommandLine and a message never come together, so callers can test either member.
    if (!error.empty()) return {std::nullopt, error};
    return {line, {}};
}
