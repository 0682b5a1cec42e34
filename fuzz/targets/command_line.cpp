// The game's command line: the input split into arguments at every zero byte.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/lamplight/CommandLine.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        // The parser prints its usage and errors, which would flood the fuzzer's own output.
        return std::freopen("/dev/null", "w", stdout) != nullptr;
    }();
    (void)quiet;
    std::vector<std::string> words{"lamplight"};
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        // Each zero byte ends a word, even an empty one, and the rest is pushed after the loop:
        // "a\0b" gives lamplight, a, b, and an empty input gives one empty argument.
        if (data[i] == 0) {
            words.push_back(std::move(word));
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    words.push_back(std::move(word));
    // Pointers are taken only once words is complete, because a later push_back could move the
    // strings and leave them dangling.
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    // The closing null is not counted in the size passed on, as with main's argv.
    argv.push_back(nullptr);
    // Starts at a value the check refuses, so a parser that returns no options must also set the
    // code.
    int exitCode = -1;
    auto options = Lamplight::ParseCommandLine(static_cast<int>(words.size()), argv.data(), exitCode);
    Fuzz::Require(options.has_value() || exitCode == 0 || exitCode == 2,
                  "a refused command line exits 0 or 2");
    if (options && options->Frames) {
        Fuzz::Require(*options->Frames >= 1, "a frame count is at least 1");
    }
    if (options && options->FixedDeltaTime) {
        Fuzz::Require(*options->FixedDeltaTime > 0.0f && *options->FixedDeltaTime <= 1.0f,
                      "a fixed step is within (0, 1] s");
    }
    return 0;
}
