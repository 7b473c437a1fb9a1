// Outside the fuzzing build the harness runs as a plain program: it replays every file named on
// its command line (folders recursively, in name order) once, so that each test run, the
// sanitizer run among them, goes over the corpus and the regression inputs again.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> Inputs(const fs::path& start) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(start, ec)) {
        out.push_back(start);
        return out;
    }
    for (fs::recursive_directory_iterator it(start, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    long replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& file : Inputs(argv[i])) {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "fuzz replay: cannot read %s\n", file.c_str());
                return 1;
            }
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
            ++replayed;
        }
    }
    std::printf("fuzz replay: %ld inputs, no crash\n", replayed);
    return 0;
}
