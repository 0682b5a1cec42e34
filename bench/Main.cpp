#include <benchmark/benchmark.h>

#include "platform/sdl/SdlAudioClip.h"
#include "platform/sdl/SdlImageLoader.h"

// The benchmarks run the game on its real pictures and sounds, loaded as the game loads them.
int main(int argc, char** argv) {
    Platform::SdlImageLoader::Register();
    Platform::SdlAudioClip::RegisterLoader();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
